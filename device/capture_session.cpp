/*
 * Finds which device kind the link answers as, reads its capture listing and measures the screen
 * from the first capture's header. The first capture is downloaded to the scratch file and only
 * its first 64 bytes are read. The scratch file is removed whether or not the download worked.
 */
#include "device/capture_session.h"

#include <fstream>

#include "core/string_ids.h"

namespace quill {

namespace {

// Only the header is needed for the size.
constexpr std::size_t kHeaderBytes = 64;

ImageSize MeasureScreen(DeviceLink& link, int kind, const CaptureItem& first, const std::filesystem::path& scratch) {
  ImageSize native = kDefaultCaptureScreen;
  if (link.Download(first.name, DeviceMode::kCaptures, kind, false, scratch) == 0) {
    std::ifstream in(scratch, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 64 bytes leaves a shorter head rather than trailing zeros.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (const auto size = CaptureNativeSize(head, kind)) native = *size;
  }
  std::error_code error;
  // The scratch file is removed quietly; a failure to remove it does not change the measured size.
  std::filesystem::remove(scratch, error);
  return native;
}

}  // namespace

DeviceCaptures ReadDeviceCaptures(DeviceLink& link, const std::filesystem::path& scratch_file) {
  DeviceCaptures result;
  result.kind = link.DetectKind();
  if (result.kind == kDeviceKindNone) {
    result.message_id = msg::kDeviceListingFailed;
    return result;
  }
  DeviceListing listing;
  // A listing failure returns its code with no captures, leaving native at the default.
  if ((result.message_id = link.List(DeviceMode::kCaptures, result.kind, listing)) != 0) return result;
  result.captures = CaptureItemsOf(listing);
  if (!result.captures.empty()) result.native = MeasureScreen(link, result.kind, result.captures.front(), scratch_file);
  return result;
}

}  // namespace quill
