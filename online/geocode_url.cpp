/*
 * Builds the request URLs of both geocoding protocols. Nominatim URLs are fixed paths on the base
 * URL. The other protocol's paths come from string-table templates filled by FillPathTemplate,
 * plus an optional key. Every inserted value is percent-encoded first.
 */
#include "online/geocode_url.h"

#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

// These are the unreserved characters of RFC 3986, the only bytes copied unencoded.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string EncodedText(std::u16string_view text) { return EncodeQueryValue(Utf16ToUtf8(text)); }

// The path template of the string table with each %s replaced by the next value.
std::string FillPathTemplate(int template_id, std::initializer_list<std::string_view> values) {
  const std::string path = Utf16ToUtf8(LoadText(template_id));
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A %s with no value left is copied as it is, and spare values are dropped. For example,
    // "a=%s&b=%s" with {"1","2"} gives "a=1&b=2".
    if (path.compare(i, 2, "%s") == 0 && next != values.end()) {
      out += *next++;
      // This skips the 's' of the replaced %s.
      ++i;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

std::string WithKey(const GeocoderConfig& config, std::string url) {
  if (!config.key.empty()) url += "&key=" + EncodeQueryValue(config.key);
  return url;
}

}  // namespace

std::string EncodeQueryValue(std::string_view utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three output bytes per input byte is the worst case, so this reserve covers every input.
  out.reserve(utf8.size() * 3);
  for (unsigned char c : utf8) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // Each byte becomes two upper-case hex digits, so UTF-8 "é" (C3 A9) becomes %C3%A9.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string AddressRequestUrl(const GeocoderConfig& config, std::u16string_view address) {
  std::string utf8 = Utf16ToUtf8(address);
  // The cut applies to UTF-8 bytes before encoding, so the encoded value can reach three times
  // kMaxAddressBytes.
  CutUtf8(utf8, kMaxAddressBytes);
  const std::string value = EncodeQueryValue(utf8);
  if (config.protocol == GeocoderProtocol::kNominatim)
    return config.base_url + "/search?q=" + value + "&format=jsonv2&limit=1";
  return WithKey(config, config.base_url + FillPathTemplate(msg::kGeocodeByAddress, {value}));
}

std::string PositionRequestUrl(const GeocoderConfig& config, std::u16string_view lat, std::u16string_view lng) {
  const std::string lat_value = EncodedText(lat), lng_value = EncodedText(lng);
  if (config.protocol == GeocoderProtocol::kNominatim)
    return config.base_url + "/reverse?lat=" + lat_value + "&lon=" + lng_value + "&format=jsonv2";
  return WithKey(config, config.base_url + FillPathTemplate(msg::kGeocodeByCoordinates, {lat_value, lng_value}));
}

}  // namespace quill
