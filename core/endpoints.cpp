#include "core/endpoints.h"

#include <cstdlib>
#include <string_view>

#include "core/settings_path.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr EndpointInfo kEndpoints[] = {
    {"QUILLMAP_DEVICE_URL", u"Device URL", "http://169.254.255.1"},
    {"QUILLMAP_GEOCODER_URL", u"Geocoder URL", "http://maps.googleapis.com"},
    {"QUILLMAP_UPDATE_URL", u"Update URL", nullptr},
    {"QUILLMAP_EPHEMERIS_URL", u"Ephemeris URL", "http://home.tomtom.com"},
    {"QUILLMAP_TILE_URL", u"Tile URL", "https://tile.openstreetmap.org"},
};

// "none" switches an endpoint off; a trailing slash is dropped so callers can append paths.
std::optional<std::string> Normalised(std::string url) {
  while (!url.empty() && (url.back() == '/' || url.back() == ' ')) url.pop_back();
  while (!url.empty() && url.front() == ' ') url.erase(url.begin());
  if (url == "none") return std::nullopt;
  return url;
}

}  // namespace

const EndpointInfo& EndpointInfoOf(Endpoint endpoint) { return kEndpoints[static_cast<int>(endpoint)]; }

bool OfflineMode() {
  const char* v = std::getenv("QUILLMAP_OFFLINE");
  return v && std::string_view(v) == "1";
}

std::optional<std::string> ResolveEndpoint(Endpoint endpoint, const Profile& settings) {
  const EndpointInfo& info = EndpointInfoOf(endpoint);
  if (const char* env = std::getenv(info.env); env && *env) return Normalised(env);
  if (OfflineMode()) return std::nullopt;
  std::u16string set = settings.GetString(u"Endpoints", info.key, u"");
  if (!set.empty()) return Normalised(Utf16ToUtf8(set));
  if (!info.default_url) return std::nullopt;
  return Normalised(info.default_url);
}

std::optional<std::string> ResolveEndpoint(Endpoint endpoint) {
  Profile settings;
  settings.Load(SettingsFilePath());
  return ResolveEndpoint(endpoint, settings);
}

}  // namespace quill
