#pragma once
// Addresses on a networked navigation device.
//   DeviceBaseUrl()            scheme, host and port from the Device endpoint (nullopt when off)
//   EncodeDevicePathSegment()  one name as a URL path segment, so a device name never leaves its folder
//   DeviceListingUrl() ...     the folder, file, probe and delete-all addresses the protocol uses
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class Profile;

enum class DeviceMode { kPoiFiles, kCaptures };

inline constexpr int kDeviceKindNone = 0;
inline constexpr int kDeviceKindDumps = 1;       // captures are bmp files under /dumps
inline constexpr int kDeviceKindScreendump = 2;  // captures are png files under /personal/screendump

inline constexpr std::string_view kDevicePoiFolder = "/personal/pois";
inline constexpr std::string_view kDeviceDumpFolder = "/dumps";
inline constexpr std::string_view kDeviceScreendumpFolder = "/personal/screendump";

std::optional<std::string> DeviceBaseUrl(const Profile& settings);

// UTF-8 with every byte outside RFC 3986 pchar (unreserved, sub-delims, ":" and "@")
// written as %XX; "%" itself becomes %25, so "../x" or "a/b" stay one segment.
std::string EncodeDevicePathSegment(std::u16string_view name);

// The folder of a mode: POI files, or the capture folder of the device kind.
std::string_view DeviceFolder(DeviceMode mode, int kind);
// The extension of a single file: "ov2"/"bmp" for POI files, "bmp" or "png" for captures.
std::string_view DeviceCaptureExtension(int kind);

std::string DeviceListingUrl(std::string_view base, DeviceMode mode, int kind);
std::string DeviceFileUrl(std::string_view base, std::string_view folder, std::u16string_view name,
                          std::string_view extension);
std::string DeviceProbeUrl(std::string_view base, int kind);
std::string DeviceCaptureDeleteUrl(std::string_view base);

}  // namespace quill
