#pragma once
// The header fields of a capture the device sends: its size, read without decoding
// the picture, and the bitmap header repair some devices' files need. Both take only
// what the bytes really hold: the signature, enough bytes for the fields, and sizes of
// 1 to 4096 pixels (a top-down bitmap's negative height counts by its absolute value).
#include <optional>
#include <string>
#include <string_view>

namespace quill {

inline constexpr int kCaptureSideLimit = 4096;

struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

std::optional<ImageSize> BitmapNativeSize(std::string_view bytes);
std::optional<ImageSize> PngNativeSize(std::string_view bytes);
// By the device's capture format: bmp on a dump-folder device (kind 1), else png.
std::optional<ImageSize> CaptureNativeSize(std::string_view bytes, int device_kind);

// The bitmap with its file-size field set to its true length and, unless it has the
// old 12-byte core header, its image-size field cleared (decoders then work it out);
// nullopt when the bytes are not a bitmap of a sound size.
std::optional<std::string> RepairBitmap(std::string_view bytes);

}  // namespace quill
