/*
 * Builds the favourite URL for one POI row, tells whether a row can become a favourite, and picks
 * the program that receives the URL. The name is cut, cleaned and percent-encoded before it goes
 * into the message text with both coordinates in file form. The environment variable is asked
 * before the desktop default.
 */
#include "device/favourite_url.h"

#include <algorithm>

#include "core/string_table.h"
#include "core/text.h"
#include "formats/format_output.h"

namespace quill {
namespace {

// Limits applied before encoding: the name in UTF-16 units, each coordinate in characters.
constexpr std::size_t kNameCap = 255;
constexpr std::size_t kCoordinateCap = 31;

}  // namespace

std::string FavouriteUrl(const Document& doc, int row) {
  std::u16string name = doc.table.GetCell(row, kColName).substr(0, kNameCap);
  // Replaced before encoding, so neither character reaches PercentEncode.
  std::replace_if(name.begin(), name.end(), [](char16_t c) { return c == u'%' || c == u'&'; }, u' ');
  std::string encoded_name;
  for (char c : PercentEncode(name)) {
    // Any "#" left in PercentEncode's output becomes "%23", so it cannot start a fragment.
    if (c == '#') {
      encoded_name += "%23";
    } else {
      encoded_name += c;
    }
  }
  const std::u16string lng = FileCoordinate(doc, row, kColLng).substr(0, kCoordinateCap);
  const std::u16string lat = FileCoordinate(doc, row, kColLat).substr(0, kCoordinateCap);
  // The message takes latitude first, then longitude, then the encoded name.
  return Utf16ToUtf8(FormatMessage(msg::kFavouriteUrl, {std::u16string_view(lat), std::u16string_view(lng),
                                                   std::u16string_view(Utf8ToUtf16(encoded_name))}));
}

bool CanBeFavourite(const Document& doc, int row) {
  return row >= 0 && row < doc.table.RowCount() && !doc.table.GetCell(row, kColLng).empty() &&
         !doc.table.GetCell(row, kColLat).empty();
}

std::optional<std::string> FavouriteHandler(const std::function<const char*(const char*)>& environment,
                                            const std::function<bool()>& has_desktop_default) {
  const char* named = environment("QUILLMAP_FAVOURITE_HANDLER");
  // A variable set to an empty string counts as unset.
  if (named != nullptr && named[0] != '\0') return std::string(named);
  if (has_desktop_default()) return std::string("xdg-open");
  return std::nullopt;
}

}  // namespace quill
