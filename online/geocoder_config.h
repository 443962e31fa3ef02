#pragma once
// Which geocoding service a run asks, and how: the protocol, its base URL and the
// optional key, from the environment, the settings file's Endpoints section or the
// built-in defaults.
#include <optional>
#include <string>
#include <string_view>

#include "core/profile.h"

namespace quill {

enum class GeocoderProtocol {
  kGoogle,     // XML answers searched by markers; the key is optional
  kNominatim,  // OpenStreetMap's JSON search and reverse; no key
};

struct GeocoderConfig {
  GeocoderProtocol protocol = GeocoderProtocol::kNominatim;
  std::string base_url;  // scheme and host, no trailing slash
  std::string key;       // appended as &key= when not empty (kGoogle only)
};

// "google" or "nominatim" (any case); nullopt for anything else.
std::optional<GeocoderProtocol> ParseGeocoderProtocol(std::string_view text);

// QUILLMAP_GEOCODER_PROTOCOL, else [Endpoints] Geocoder Protocol, else nominatim; an
// unknown name falls back to nominatim. The URL follows the endpoint rules, with the
// protocol's public server as default. Nullopt when the endpoint is off.
std::optional<GeocoderConfig> ResolveGeocoder(const Profile& settings);

}  // namespace quill
