/*
 * Orders the POI check's result items by one column for a header click. Distancia compares the
 * stored metres. Lng and Lat compare parsed values, with an empty cell before any value. The other
 * columns use natural text order.
 */
#include "editing/check_item_order.h"

#include "core/coordinates.h"
#include "core/sorting.h"

namespace quill {
namespace {

int CompareCoordinates(std::u16string_view a, std::u16string_view b) {
  // An empty cell sorts first: "" against "1.5" gives 0 - 1 = -1, and two empty cells are equal.
  if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
  const double x = ParseCoordinate(a), y = ParseCoordinate(b);
  return (x > y) - (x < y);
}

int Compare(const CheckItem& a, const CheckItem& b, int column) {
  if (column == kColDistance) return (a.distance > b.distance) - (a.distance < b.distance);
  if (column == kColLng || column == kColLat) return CompareCoordinates(a.cells[column], b.cells[column]);
  return CompareNatural(a.cells[column], b.cells[column]);
}

}  // namespace

// Equal items return false in both directions, which keeps this a strict weak order for sorting.
bool CheckItemBefore(const CheckItem& a, const CheckItem& b, int column, bool ascending) {
  const int order = Compare(a, b, column);
  return ascending ? order < 0 : order > 0;
}

}  // namespace quill
