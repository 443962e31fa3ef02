#pragma once
// What a row shows on the map: the five values by which the page, the program and
// the page's messages name a marker.
//
//   MarkerCoordinate(doc, row, kColLng)  "%.5f" signed decimal degrees, or nullopt
//   MarkerValuesOf(doc, row)             all five, or nullopt without usable coordinates
#include <optional>
#include <string>

#include "core/document.h"

namespace quill {

struct MarkerValues {
  std::u16string name;
  std::string lng, lat;  // "%.5f", never "-0.00000"
  std::u16string phone;
  std::u16string comment;
};

// The coordinate cell as a number in range, written from the parsed value; nullopt
// for an empty cell or one whose value is outside the axis's range.
std::optional<std::string> MarkerCoordinate(const Document& doc, int row, int column);
std::optional<MarkerValues> MarkerValuesOf(const Document& doc, int row);
// "%.5f" of a value, with negative zero written as zero.
std::string FixedDegrees(double degrees);

}  // namespace quill
