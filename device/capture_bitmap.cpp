/*
 * Reads an image's width and height straight from its header bytes. For a bitmap these come from
 * the 12-byte core header or a 40-byte-or-larger info header after the 14-byte file header, and
 * for PNG from the IHDR chunk. Every size found passes Checked, so each result lies between 1 and
 * kCaptureSideLimit on both sides.
 */
#include "device/capture_bitmap.h"

#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"

namespace quill {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

ByteSpan Bytes(std::string_view text) {
  return ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<ImageSize> Checked(long long width, long long height) {
  // A top-down bitmap stores a negative height; for example, -300 is read as 300.
  height = std::llabs(height);
  if (width < 1 || width > kCaptureSideLimit || height < 1 || height > kCaptureSideLimit) return std::nullopt;
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::uint32_t Be32(ByteSpan b, std::size_t at) {
  // PNG stores its fields big-endian.
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

}  // namespace

std::optional<ImageSize> BitmapNativeSize(std::string_view bytes) {
  if (!bytes.starts_with("BM")) return std::nullopt;
  ByteReader header(Bytes(bytes), kFileHeaderSize);
  // Reading starts at offset 14, and ok() is checked once after every field is read.
  const std::uint32_t header_size = header.Le32();
  long long width = 0, height = 0;
  if (header_size == kCoreHeaderSize) {
    // The core header holds 16-bit signed sizes.
    width = static_cast<std::int16_t>(header.Le16());
    height = static_cast<std::int16_t>(header.Le16());
  } else if (header_size >= kInfoHeaderSize && bytes.size() >= kFileHeaderSize + kInfoHeaderSize) {
    width = header.Le32s();
    height = header.Le32s();
  } else {
    return std::nullopt;
  }
  if (!header.ok()) return std::nullopt;
  return Checked(width, height);
}

std::optional<ImageSize> PngNativeSize(std::string_view bytes) {
  // signature, then the IHDR chunk's length and type, then width and height
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, then the 4-byte
  // width and height.
  if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  const ByteSpan b = Bytes(bytes);
  const std::uint32_t width = Be32(b, 16), height = Be32(b, 20);
  if (width > kCaptureSideLimit || height > kCaptureSideLimit) return std::nullopt;
  return Checked(width, height);
}

std::optional<ImageSize> CaptureNativeSize(std::string_view bytes, int device_kind) {
  // Any kind other than 1 is read as PNG.
  return device_kind == 1 ? BitmapNativeSize(bytes) : PngNativeSize(bytes);
}

}  // namespace quill
