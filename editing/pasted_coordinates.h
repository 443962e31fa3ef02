#pragma once
// Reading a coordinate pair from text another program put on the clipboard: which
// part is the latitude and which the longitude, by hemisphere letters or screen order.
#include <string>
#include <string_view>

#include "core/display_settings.h"

namespace quill {

// Signed decimal texts ("%.5f"); an empty text for a part that is missing or refused.
struct PastedCoordinates {
  std::u16string lng;
  std::u16string lat;
};

// At most the first 63 characters of `text` count.
PastedCoordinates ReadPastedCoordinates(const DisplaySettings& s, std::u16string_view text);

// The text copy coordinates (1025) puts on the clipboard: "Lat, Lng" as shown, with
// hemisphere letters on every non-empty coordinate even when the table shows none.
std::u16string CoordinatesCopyText(const DisplaySettings& s, std::u16string_view lng, std::u16string_view lat);

}  // namespace quill
