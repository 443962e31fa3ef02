/*
 * Turns a row's cells into the texts the map page shows. Coordinates are parsed, checked against
 * their range and rewritten in one fixed format. MarkerValuesOf joins them with the name, phone
 * and comment cells, and gives nothing when either coordinate is unusable.
 */
#include "online/map_marker_values.h"

#include <cmath>
#include <cstdio>

#include "core/coordinates.h"

namespace quill {

std::string FixedDegrees(double degrees) {
  char text[64];
  std::snprintf(text, sizeof text, "%.5f", degrees);
  std::string out(text);
  // A small negative such as -0.000001 prints as "-0.00000"; dropping the sign gives one text for
  // that spot.
  if (out == "-0.00000") out.erase(0, 1);
  return out;
}

std::optional<std::string> MarkerCoordinate(const Document& doc, int row, int column) {
  if (doc.table.CellEmpty(row, column)) return std::nullopt;
  const double value = ParseCoordinate(doc.table.GetCell(row, column));
  const double limit = column == kColLng ? 180.0 : 90.0;
  if (!(std::fabs(value) <= limit)) return std::nullopt;
  return FixedDegrees(value);
}

std::optional<MarkerValues> MarkerValuesOf(const Document& doc, int row) {
  std::optional<std::string> lng = MarkerCoordinate(doc, row, kColLng);
  std::optional<std::string> lat = lng ? MarkerCoordinate(doc, row, kColLat) : std::nullopt;
  if (!lat) return std::nullopt;
  return MarkerValues{doc.table.GetCell(row, kColName), std::move(*lng), std::move(*lat),
                      doc.table.GetCell(row, kColPhone), doc.table.GetCell(row, kColComment)};
}

}  // namespace quill
