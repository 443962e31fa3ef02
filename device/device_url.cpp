/*
 * Builds the device's folder, file, probe and delete addresses by joining a base URL from the
 * Device endpoint with fixed folder paths, percent-encoding any name that goes into a path.
 */
#include "device/device_url.h"

#include "core/endpoints.h"
#include "core/text.h"

namespace quill {
namespace {

bool IsPchar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Everything else, including '/', '%', '?' and '#', falls to percent-encoding in
  // EncodeDevicePathSegment.
  return std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> DeviceBaseUrl(const Profile& settings) {
  return ResolveEndpoint(Endpoint::Device, settings);
}

std::string EncodeDevicePathSegment(std::u16string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Each UTF-8 byte is checked on its own: a space gives %20, '/' gives %2F, and é (bytes C3 A9)
  // gives %C3%A9.
  for (unsigned char c : Utf16ToUtf8(name)) {
    if (IsPchar(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string_view DeviceFolder(DeviceMode mode, int kind) {
  if (mode == DeviceMode::kPoiFiles) return kDevicePoiFolder;
  return kind == kDeviceKindDumps ? kDeviceDumpFolder : kDeviceScreendumpFolder;
}

// Any kind but kDeviceKindDumps, kDeviceKindNone included, gives png.
std::string_view DeviceCaptureExtension(int kind) { return kind == kDeviceKindDumps ? "bmp" : "png"; }

std::string DeviceListingUrl(std::string_view base, DeviceMode mode, int kind) {
  std::string url = std::string(base) + std::string(DeviceFolder(mode, kind));
  // Only the POI listing carries the query string; capture listings are the bare folder.
  if (mode == DeviceMode::kPoiFiles) url += "/?dd";
  return url;
}

std::string DeviceFileUrl(std::string_view base, std::string_view folder, std::u16string_view name,
                          std::string_view extension) {
  return std::string(base) + std::string(folder) + "/" + EncodeDevicePathSegment(name) + "." +
         std::string(extension);
}

std::string DeviceProbeUrl(std::string_view base, int kind) {
  // The same folder DeviceFolder picks for captures, whatever the mode.
  return std::string(base) + std::string(kind == kDeviceKindDumps ? kDeviceDumpFolder : kDeviceScreendumpFolder);
}

// The same address whatever the device kind.
std::string DeviceCaptureDeleteUrl(std::string_view base) {
  return std::string(base) + std::string(kDeviceDumpFolder) + "/delete";
}

}  // namespace quill
