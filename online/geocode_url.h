#pragma once
// The request URLs of both geocoding protocols, built in growable strings with every
// value encoded as a query value.
#include <string>
#include <string_view>

#include "online/geocoder_config.h"

namespace quill {

// The UTF-8 form of an address sent is at most this long; a longer one is cut on a
// character boundary before it is encoded.
inline constexpr std::size_t kMaxAddressBytes = 767;

// UTF-8 with everything but A-Z a-z 0-9 - . _ ~ as %XX (upper case), space included,
// so "&", "#", "+", "?" and "%" arrive as part of the value.
std::string EncodeQueryValue(std::string_view utf8);

// The request for an address (`address` already cut and cleaned).
std::string AddressRequestUrl(const GeocoderConfig& config, std::u16string_view address);
// The request for a position, as signed decimal degree texts.
std::string PositionRequestUrl(const GeocoderConfig& config, std::u16string_view lat, std::u16string_view lng);

}  // namespace quill
