// Capture headers come from the device: any bytes must give a size within bounds, or
// none, and a repaired bitmap of the same length, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  if (const auto repaired = quill::RepairBitmap(bytes)) {
    if (repaired->size() != bytes.size() || !quill::BitmapNativeSize(*repaired)) std::abort();
  }
  return 0;
}
