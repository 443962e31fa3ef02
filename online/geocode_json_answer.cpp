/*
 * Reads a Nominatim jsonv2 answer into a GeocodeAnswer. The HTTP status is judged first; a 200
 * body is parsed without exceptions, and either the first place of an array or a single object is
 * read for its address and coordinates.
 */
#include <nlohmann/json.hpp>

#include "core/text.h"
#include "online/geocode_answer.h"

namespace quill {
namespace {

constexpr int kHttpOk = 200;
constexpr int kHttpForbidden = 403;
constexpr int kHttpTooManyRequests = 429;

// A coordinate comes as a string; a number is taken as well.
std::optional<std::u16string> CoordinateValue(const nlohmann::json& place, const char* name) {
  auto found = place.find(name);
  if (found == place.end()) return std::nullopt;
  if (found->is_string()) return Utf8ToUtf16(found->get_ref<const std::string&>());
  // A number is kept as its JSON text.
  if (found->is_number()) return Utf8ToUtf16(found->dump());
  return std::nullopt;
}

GeocodeAnswer ReadPlace(const nlohmann::json& place) {
  GeocodeAnswer answer;
  if (!place.is_object()) return answer;
  // A place carrying an "error" member counts as no result.
  if (place.contains("error")) {
    answer.status = GeocodeStatus::kNoResult;
    return answer;
  }
  auto name = place.find("display_name");
  // An object with no string display_name stays kUnreadable.
  if (name == place.end() || !name->is_string()) return answer;
  answer.status = GeocodeStatus::kFound;
  answer.address = Utf8ToUtf16(name->get_ref<const std::string&>());
  answer.lng = CoordinateValue(place, "lon");
  answer.lat = CoordinateValue(place, "lat");
  return answer;
}

}  // namespace

GeocodeAnswer ReadNominatimAnswer(int http_status, std::string_view body) {
  GeocodeAnswer answer;
  if (http_status == kHttpTooManyRequests) answer.status = GeocodeStatus::kOverQueryLimit;
  if (http_status == kHttpForbidden) answer.status = GeocodeStatus::kRequestDenied;
  // The 429 and 403 statuses set above are returned here; an empty 200 body is unreadable.
  if (http_status != kHttpOk || body.empty()) return answer;
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return answer;
  if (!json.is_array()) return ReadPlace(json);
  if (json.empty()) {
    answer.status = GeocodeStatus::kNoResult;
    return answer;
  }
  // Only the first place of the array is read.
  return ReadPlace(json.front());
}

}  // namespace quill
