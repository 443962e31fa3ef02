/*
 * Resolves each network endpoint's base URL from the environment, the settings file or a built-in
 * default, and recognises URLs that point at this machine. The table is indexed by the Endpoint
 * enum, so its rows must stay in the enum's order. Every returned URL passes through Normalised,
 * which trims spaces and trailing slashes and turns "none" into off.
 */
#include "core/endpoints.h"

#include <cstdlib>
#include <string_view>

#include "core/settings_path.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr EndpointInfo kEndpoints[] = {
    {"QUILLMAP_DEVICE_URL", u"Device URL", "http://169.254.255.1"},
    {"QUILLMAP_GEOCODER_URL", u"Geocoder URL", "https://nominatim.openstreetmap.org"},
    {"QUILLMAP_UPDATE_URL", u"Update URL", nullptr},
    {"QUILLMAP_EPHEMERIS_URL", u"Ephemeris URL", "http://home.tomtom.com"},
    {"QUILLMAP_TILE_URL", u"Tile URL", "https://tile.openstreetmap.org"},
};

// "none" switches an endpoint off; a trailing slash is dropped so callers can append paths.
std::optional<std::string> Normalised(std::string url) {
  while (!url.empty() && (url.back() == '/' || url.back() == ' ')) url.pop_back();
  while (!url.empty() && url.front() == ' ') url.erase(url.begin());
  // The check comes after trimming, so "none/" and " none " also switch the endpoint off.
  if (url == "none") return std::nullopt;
  return url;
}

}  // namespace

bool IsLoopbackUrl(std::string_view url) {
  std::size_t scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  std::size_t at = rest.find('@');
  // Credentials before the host are skipped only when the @ comes before the first slash, so an @
  // in the path is left alone.
  if (at != std::string_view::npos && at < rest.find('/')) rest = rest.substr(at + 1);
  // A bracketed IPv6 loopback counts only when the bracket ends the host: "[::1]:8080" passes,
  // "[::1]x" does not.
  if (rest.substr(0, 5) == "[::1]") return rest.size() == 5 || rest[5] == ':' || rest[5] == '/';
  std::size_t end = rest.find_first_of(":/?#");
  std::string_view host = rest.substr(0, end);
  if (host == "localhost") return true;
  if (host.substr(0, 4) != "127.") return false;
  return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

const EndpointInfo& EndpointInfoOf(Endpoint endpoint) { return kEndpoints[static_cast<int>(endpoint)]; }

bool OfflineMode() {
  const char* v = std::getenv("QUILLMAP_OFFLINE");
  return v && std::string_view(v) == "1";
}

std::optional<std::string> ResolveEndpoint(Endpoint endpoint, const Profile& settings) {
  return ResolveEndpoint(endpoint, settings, EndpointInfoOf(endpoint).default_url);
}

std::optional<std::string> ResolveEndpoint(Endpoint endpoint, const Profile& settings, const char* default_url) {
  const EndpointInfo& info = EndpointInfoOf(endpoint);
  const bool offline = OfflineMode();
  // Offline, only an endpoint on this machine (a test's own server) is reached.
  if (const char* env = std::getenv(info.env); env && *env)
    return offline && !IsLoopbackUrl(env) ? std::nullopt : Normalised(env);
  if (offline) return std::nullopt;
  std::u16string set = settings.GetString(u"Endpoints", info.key, u"");
  // An empty setting falls through to the default.
  if (!set.empty()) return Normalised(Utf16ToUtf8(set));
  if (!default_url) return std::nullopt;
  return Normalised(default_url);
}

std::optional<std::string> ResolveEndpoint(Endpoint endpoint) {
  Profile settings;
  settings.Load(SettingsFilePath());
  return ResolveEndpoint(endpoint, settings);
}

}  // namespace quill
