#pragma once
// Captures turned into the picture the user asked for: scaled to an exact size,
// rotated clockwise and written in one of five formats, in memory.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "device/capture_bitmap.h"

namespace quill {

struct CaptureFormat {
  int text_id;                  // the format list's text
  std::string_view extension;   // of the written file
  std::string_view encoder;     // the image library's name for it
};
inline constexpr int kCaptureFormatCount = 5;
inline constexpr int kCaptureFormatPng = 2;
inline constexpr int kCaptureFormatBmp = 4;
// jpeg, gif, png, tiff, bmp; bmp is written as the plain Windows 3 bitmap that
// every viewer reads.
const CaptureFormat& CaptureFormatAt(int index);

// The format a device kind sends its captures in: bmp (kind 1) or png.
int DeviceCaptureFormat(int device_kind);

struct CaptureConversion {
  std::optional<ImageSize> size;  // exact target size; nullopt keeps the size
  int rotation = 0;               // quarter turns clockwise, 0-3
  int format = 0;                 // CaptureFormatAt index
};

// Whether the capture must be decoded at all, or can be kept byte for byte.
bool CaptureNeedsConversion(const CaptureConversion& conversion, int device_kind);

// The capture, decoded as the device's format says (never guessed from the bytes),
// converted; nullopt when it cannot be decoded or encoded.
std::optional<std::string> ConvertCapture(std::string_view bytes, int device_kind, const CaptureConversion& conversion);

}  // namespace quill
