/*
 * Checks a device bitmap's headers for a sane size and rewrites its size fields in place.
 */
#include "device/device_bitmap.h"

#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"

namespace quill {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

bool SaneSide(long long side) { return side >= 1 && side <= kLargestDeviceBitmapSide; }

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool RepairDeviceBitmap(std::string& bytes) {
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // The reader starts at offset 14, just past the file header, where the info header's own size
  // comes first.
  ByteReader header(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), kFileHeaderSize);
  const std::uint32_t info_size = header.Le32();
  long long width = 0, height = 0;
  // A 12-byte core header has 16-bit sides. A size of 40 or more means the wider header with
  // 32-bit sides, which needs 54 bytes present.
  if (info_size == kCoreHeaderSize) {
    width = static_cast<std::int16_t>(header.Le16());
    height = static_cast<std::int16_t>(header.Le16());
  } else if (info_size >= kInfoHeaderSize && bytes.size() >= kFileHeaderSize + kInfoHeaderSize) {
    width = static_cast<std::int32_t>(header.Le32());
    height = static_cast<std::int32_t>(header.Le32());
  } else {
    return false;
  }
  // Height may be negative for a top-down bitmap, so its absolute value is checked. header.ok()
  // rejects a core header that is cut short.
  if (!header.ok() || !SaneSide(width) || !SaneSide(std::llabs(height))) return false;
  PutLe32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  // Offset 34 is the image-size field, 20 bytes into the wider header; core headers have no such
  // field.
  if (info_size != kCoreHeaderSize) PutLe32(bytes, 34, 0);
  return true;
}

}  // namespace quill
