#pragma once
// The network endpoints the program talks to. Each comes from its environment
// variable, else from section Endpoints of the settings file, else from the built-in
// default. QUILLMAP_OFFLINE=1 turns off everything but an environment variable that
// names this machine (127.0.0.0/8, localhost, [::1]), so tests reach only the servers
// they start themselves.
#include <optional>
#include <string>
#include <string_view>

#include "core/profile.h"

namespace quill {

enum class Endpoint : int { Device, Geocoder, Update, Ephemeris, Tiles };

struct EndpointInfo {
  const char* env;           // QUILLMAP_DEVICE_URL ...
  const char16_t* key;       // key in section Endpoints
  // Scheme and host (and port), no trailing slash; null: off unless configured (the
  // version file has no public host of ours yet).
  const char* default_url;
};
const EndpointInfo& EndpointInfoOf(Endpoint endpoint);

// The base URL, or nullopt when the endpoint is off (offline, or set to "none").
std::optional<std::string> ResolveEndpoint(Endpoint endpoint, const Profile& settings);
// The same with the settings file at SettingsFilePath().
std::optional<std::string> ResolveEndpoint(Endpoint endpoint);
// The same with another built-in default (null: off unless configured), for an
// endpoint whose default follows another setting.
std::optional<std::string> ResolveEndpoint(Endpoint endpoint, const Profile& settings, const char* default_url);

// Whether a URL names this machine: 127.0.0.0/8, localhost or [::1].
bool IsLoopbackUrl(std::string_view url);

// Whether QUILLMAP_OFFLINE is set to 1.
bool OfflineMode();

}  // namespace quill
