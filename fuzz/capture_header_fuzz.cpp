// Capture headers come from the device: any bytes must give a size within bounds, or
// none, and the size reader must agree with the bitmap repair, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/capture_bitmap.h"

namespace {

void CheckSize(const std::optional<quill::ImageSize>& size) {
  if (!size) return;
  if (size->width < 1 || size->height < 1 || size->width > quill::kCaptureSideLimit ||
      size->height > quill::kCaptureSideLimit)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckSize(quill::CaptureNativeSize(bytes, 1));
  CheckSize(quill::CaptureNativeSize(bytes, 2));
  // a bitmap the repair takes has a size, and one it refuses has none worth reading
  std::string repaired(bytes);
  if (quill::RepairDeviceBitmap(repaired) != quill::BitmapNativeSize(bytes).has_value()) std::abort();
  return 0;
}
