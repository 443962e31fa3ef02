// Fuzz target: the device bitmap mender on any bytes. A mended bitmap keeps its length
// and says it in its header; a refused one is left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/device_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  std::string bytes = original;
  if (!quill::RepairDeviceBitmap(bytes)) {
    if (bytes != original) std::abort();
    return 0;
  }
  if (bytes.size() != size) std::abort();
  std::uint32_t stored = 0;
  for (int i = 5; i >= 2; --i) stored = (stored << 8) | static_cast<unsigned char>(bytes[i]);
  if (stored != size) std::abort();
  return 0;
}
