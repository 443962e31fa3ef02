/*
 * Pulls a geocoding result out of a marker-delimited text answer by case-insensitive scans for
 * string-table markers, without parsing it as XML. ReadMarkerAnswer looks for the address marker
 * first. Without it, the answer is read as a status word. With it, the answer counts as found, and
 * longitude and latitude are taken only from the first location block after the address. Every
 * returned value passes through DecodeAnswerEntities.
 */
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "online/geocode_answer.h"

namespace quill {
namespace {

// Only A-Z are folded, by adding 32, so u'A' (65) becomes u'a' (97); accented letters and every
// other unit come back unchanged.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The markers are ASCII, so folding ASCII letters is all the case rule needs.
std::size_t FindMarker(std::u16string_view text, int marker_id, std::size_t from) {
  const std::u16string_view marker = LoadText(marker_id);
  // An empty marker would match at every position, so it finds nothing. A start past the end also
  // finds nothing instead of reading out of range.
  if (marker.empty() || from > text.size()) return std::u16string_view::npos;
  for (std::size_t i = from; i + marker.size() <= text.size(); ++i) {
    if (SameIgnoringCase(text.substr(i, marker.size()), marker)) return i;
  }
  return std::u16string_view::npos;
}

constexpr std::size_t kNone = std::u16string_view::npos;

// The text between a marker found at or after `from` and its end marker; `end` gets
// the position after the end marker.
std::optional<std::u16string_view> Between(std::u16string_view text, int open_id, int close_id, std::size_t from,
                                           std::size_t* end = nullptr) {
  const std::size_t open = FindMarker(text, open_id, from);
  if (open == kNone) return std::nullopt;
  // The end marker is searched only after the open marker's text, so a value never overlaps its
  // own open marker.
  const std::size_t start = open + LoadText(open_id).size();
  const std::size_t close = FindMarker(text, close_id, start);
  if (close == kNone) return std::nullopt;
  if (end) *end = close + LoadText(close_id).size();
  return text.substr(start, close - start);
}

// A value of the position block: it counts only when it starts inside the block.
std::optional<std::u16string> PositionValue(std::u16string_view text, std::size_t block, std::size_t block_end,
                                            int open_id, int close_id) {
  const std::size_t open = FindMarker(text, open_id, block);
  // A value marker at or past block_end lies after the location block, so it is not taken even
  // when it exists.
  if (open == kNone || open >= block_end) return std::nullopt;
  auto value = Between(text, open_id, close_id, open);
  if (!value) return std::nullopt;
  return DecodeAnswerEntities(*value);
}

GeocodeAnswer ReadStatus(std::u16string_view text) {
  GeocodeAnswer answer;
  auto word = Between(text, msg::kGeoStatusTag, msg::kGeoStatusEndTag, 0);
  if (!word) return answer;
  // A status word that matches none of the three leaves the default status of GeocodeAnswer in
  // place.
  if (SameIgnoringCase(*word, LoadText(msg::kGeoOverQueryLimit))) answer.status = GeocodeStatus::kOverQueryLimit;
  if (SameIgnoringCase(*word, LoadText(msg::kGeoRequestDenied))) answer.status = GeocodeStatus::kRequestDenied;
  if (SameIgnoringCase(*word, LoadText(msg::kGeoZeroResults))) answer.status = GeocodeStatus::kNoResult;
  return answer;
}

}  // namespace

GeocodeAnswer ReadMarkerAnswer(std::string_view body) {
  if (body.empty()) return {};
  const std::u16string text = Utf8ToUtf16(body.substr(0, kMarkerAnswerCap));
  const std::size_t address_at = FindMarker(text, msg::kGeoAddressTag, 0);
  // With no address marker there is no result, so only the status word can say why.
  if (address_at == kNone) return ReadStatus(text);
  GeocodeAnswer answer;
  // Found is set before the address is read, so an address marker without its end marker still
  // returns kFound, but with no address.
  answer.status = GeocodeStatus::kFound;
  std::size_t address_end = 0;
  auto address = Between(text, msg::kGeoAddressTag, msg::kGeoAddressEndTag, address_at, &address_end);
  if (!address) return answer;
  answer.address = DecodeAnswerEntities(*address);
  // The location block is searched only after the address's end marker.
  const std::size_t block = FindMarker(text, msg::kGeoLocationTag, address_end);
  if (block == kNone) return answer;
  const std::size_t block_end =
      FindMarker(text, msg::kGeoLocationEndTag, block + LoadText(msg::kGeoLocationTag).size());
  if (block_end == kNone) return answer;
  answer.lng = PositionValue(text, block, block_end, msg::kGeoLngTag, msg::kGeoLngEndTag);
  answer.lat = PositionValue(text, block, block_end, msg::kGeoLatTag, msg::kGeoLatEndTag);
  return answer;
}

}  // namespace quill
