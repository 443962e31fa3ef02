/*
 * Reads pasted text into longitude and latitude cell texts, and builds the text copied from a
 * row's coordinates. Pasted text is cut to 63 characters, uppercased, and split at a comma, a tab,
 * a hemisphere letter or a space. The compass letters, or else lng_first, decide which part is the
 * latitude. Each part is read through ParseCoordinateInput, and a part that fails becomes an empty
 * text.
 */
#include "editing/pasted_coordinates.h"

#include "core/coordinates.h"
#include "core/text.h"

namespace quill {

namespace {

constexpr std::size_t kMaxCoordinateText = 63;

bool IsHemisphere(char16_t c) { return c == u'E' || c == u'W' || c == u'S' || c == u'N'; }
bool IsNorthSouth(char16_t c) { return c == u'S' || c == u'N'; }

char16_t FirstHemisphere(std::u16string_view text) {
  for (char16_t c : text)
    if (IsHemisphere(c)) return c;
  return 0;
}

std::u16string Normalised(std::u16string_view text) {
  // The cut comes first, so everything after the 63rd character is ignored.
  std::u16string t(text.substr(0, kMaxCoordinateText));
  for (char16_t& c : t)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  // Only the first tab becomes a comma, so a tab-separated pair splits like a comma pair.
  if (std::size_t tab = t.find(u'\t'); tab != std::u16string::npos) t[tab] = u',';
  CleanText(t);
  return t;
}

// Where the text splits into its two parts, and how many characters the split eats;
// npos when it does not split.
std::size_t SplitPoint(std::u16string_view t, std::size_t& eaten) {
  eaten = 1;
  if (std::size_t comma = t.find(u','); comma != std::u16string_view::npos) return comma;
  eaten = 0;
  // In the leading-letter form the split comes before the next letter, which stays with the second
  // part: "N40W3" splits at 3 into "N40" and "W3".
  if (!t.empty() && IsHemisphere(t[0])) {
    for (std::size_t i = 1; i < t.size(); ++i)
      if (IsHemisphere(t[i])) return i;
    return std::u16string_view::npos;
  }
  // In the trailing-letter form the split comes right after the first letter: "40N 3W" splits into
  // "40N" and " 3W".
  for (std::size_t i = 0; i < t.size(); ++i)
    if (IsHemisphere(t[i])) return i + 1;
  // With no comma and no letter, the first space separates the parts and is dropped: "40.1 -3.2".
  eaten = 1;
  return t.find(u' ');
}

// Whether the first part is the latitude.
bool FirstIsLatitude(const DisplaySettings& s, char16_t first_letter, char16_t second_letter) {
  // A first-part letter decides alone when it is N or S, or when the second part has no letter;
  // otherwise the second part's letter decides ("N" there makes the first part longitude). With no
  // letters at all, lng_first decides.
  if (first_letter && (IsNorthSouth(first_letter) || !second_letter)) return IsNorthSouth(first_letter);
  if (second_letter) return !IsNorthSouth(second_letter);
  return !s.lng_first;
}

std::u16string ReadPart(const DisplaySettings& s, std::u16string_view part) {
  // No axis is passed, so the part is read without being tied to longitude or latitude.
  return ParseCoordinateInput(s, part, std::nullopt).value_or(std::u16string());
}

}  // namespace

PastedCoordinates ReadPastedCoordinates(const DisplaySettings& s, std::u16string_view text) {
  const std::u16string t = Normalised(text);
  std::size_t eaten = 0;
  const std::size_t split = SplitPoint(t, eaten);
  // Text with no split, or nothing after it, gives an empty result.
  if (split == std::u16string::npos || split + eaten >= t.size()) return {};
  const std::u16string_view first = std::u16string_view(t).substr(0, split);
  const std::u16string_view second = std::u16string_view(t).substr(split + eaten);
  const bool first_is_lat = FirstIsLatitude(s, FirstHemisphere(first), FirstHemisphere(second));
  // The part that is not the latitude goes into the first member, so members are in longitude,
  // latitude order.
  PastedCoordinates out{ReadPart(s, first_is_lat ? second : first), ReadPart(s, first_is_lat ? first : second)};
  return out;
}

std::u16string CoordinatesCopyText(const DisplaySettings& s, std::u16string_view lng, std::u16string_view lat) {
  DisplaySettings with_letters = s;
  // Letters are forced on so a copied pair keeps its axes apart when it is pasted back, whatever
  // the display shows.
  with_letters.compass_direction = true;
  const auto lettered = [&](std::u16string_view cell, Axis axis) {
    // Empty cells stay empty, and cells that already show letters (compass on) are kept as they
    // are.
    if (cell.empty() || s.compass_direction) return std::u16string(cell);
    return AddCompassLetter(with_letters, std::u16string(cell), axis);
  };
  // Latitude comes first; pasted back, its N or S letter marks it as the latitude.
  std::u16string text = lettered(lat, Axis::Lat) + u", " + lettered(lng, Axis::Lng);
  // The copy obeys the same 63-character limit the reader applies.
  if (text.size() > kMaxCoordinateText) text.resize(kMaxCoordinateText);
  return text;
}

}  // namespace quill
