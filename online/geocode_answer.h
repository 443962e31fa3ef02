#pragma once
// What a geocoding answer says, read from either protocol's body: found (with the
// address and the position's values), no result, wait and ask again, refused, or
// unreadable.
#include <optional>
#include <string>
#include <string_view>

namespace quill {

enum class GeocodeStatus { kFound, kNoResult, kOverQueryLimit, kRequestDenied, kUnreadable };

struct GeocodeAnswer {
  GeocodeStatus status = GeocodeStatus::kUnreadable;
  // kFound: the address, entities decoded; nullopt when it has no end.
  std::optional<std::u16string> address;
  // kFound: the position's values as the answer wrote them; nullopt when missing.
  std::optional<std::u16string> lng, lat;
};

// Only this much of a marker answer is read; markers beyond are not found.
inline constexpr std::size_t kMarkerAnswerCap = 65535;

// An XML answer searched for its markers without case (never parsed as XML).
GeocodeAnswer ReadMarkerAnswer(std::string_view body);

// A Nominatim jsonv2 answer: an array of places from search, one place from reverse.
// 429 asks to wait, 403 refuses, any other status but 200 is unreadable.
GeocodeAnswer ReadNominatimAnswer(int http_status, std::string_view body);

// &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references, in one pass (so
// "&amp;lt;" stays "&lt;"); anything else is kept as it stands.
std::u16string DecodeAnswerEntities(std::u16string_view text);

}  // namespace quill
