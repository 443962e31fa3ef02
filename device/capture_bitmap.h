#pragma once
// The size of a capture the device sends, read from its header without decoding the
// picture. Only what the bytes really hold counts: the signature, enough bytes for the
// fields, and sizes of 1 to 4096 pixels (a top-down bitmap's negative height counts by
// its absolute value). Bitmaps are mended with RepairDeviceBitmap before decoding.
#include <optional>
#include <string>
#include <string_view>

#include "device/device_bitmap.h"

namespace quill {

inline constexpr int kCaptureSideLimit = kLargestDeviceBitmapSide;

struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

std::optional<ImageSize> BitmapNativeSize(std::string_view bytes);
std::optional<ImageSize> PngNativeSize(std::string_view bytes);
// By the device's capture format: bmp on a dump-folder device (kind 1), else png.
std::optional<ImageSize> CaptureNativeSize(std::string_view bytes, int device_kind);

}  // namespace quill
