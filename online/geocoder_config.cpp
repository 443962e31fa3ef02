/*
 * Decides which geocoding service a run uses. The protocol name comes from an environment variable
 * or the settings. The base URL comes from the endpoint rules with a per-protocol default. The key
 * is read from the settings for the kGoogle protocol only.
 */
#include "online/geocoder_config.h"

#include <cstdlib>

#include "core/endpoints.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr char kGoogleDefaultUrl[] = "http://maps.googleapis.com";
constexpr char kNominatimDefaultUrl[] = "https://nominatim.openstreetmap.org";

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only the first argument is folded, so the second must already be lower case, as the literals
    // passed here are.
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<GeocoderProtocol> ParseGeocoderProtocol(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are trimmed; a tab or other blank makes the name unknown.
  if (SameIgnoringAsciiCase(text, "google")) return GeocoderProtocol::kGoogle;
  if (SameIgnoringAsciiCase(text, "nominatim")) return GeocoderProtocol::kNominatim;
  return std::nullopt;
}

std::optional<GeocoderConfig> ResolveGeocoder(const Profile& settings) {
  GeocoderConfig config;
  const char* env = std::getenv("QUILLMAP_GEOCODER_PROTOCOL");
  // An environment variable that is set but empty counts as unset.
  std::string chosen =
      env && *env ? std::string(env) : Utf16ToUtf8(settings.GetString(u"Endpoints", u"Geocoder Protocol", u""));
  config.protocol = ParseGeocoderProtocol(chosen).value_or(GeocoderProtocol::kNominatim);
  const bool google = config.protocol == GeocoderProtocol::kGoogle;
  auto url = ResolveEndpoint(Endpoint::Geocoder, settings, google ? kGoogleDefaultUrl : kNominatimDefaultUrl);
  // With no endpoint URL the whole configuration is nullopt, which RunGeocode reports as a failed
  // connection.
  if (!url) return std::nullopt;
  config.base_url = *url;
  if (google) config.key = Utf16ToUtf8(settings.GetString(u"Endpoints", u"Geocoder Key", u""));
  return config;
}

}  // namespace quill
