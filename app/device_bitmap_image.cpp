/*
 * Reads the whole file into memory and lets RepairDeviceBitmap mend the bytes in place. It then
 * decodes them strictly as BMP, giving a null image if either step fails.
 */
#include "app/device_bitmap_image.h"

#include <fstream>
#include <iterator>
#include <string>

#include "device/device_bitmap.h"

namespace quill::app {

QImage LoadDeviceBitmap(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  QImage image;
  if (!RepairDeviceBitmap(bytes) ||
      !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP")) {
    return {};
  }
  return image;
}

}  // namespace quill::app
