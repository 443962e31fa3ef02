/*
 * Converts a capture in memory with Magick++. The bytes are first checked, and for kind 1
 * repaired, by the capture bitmap helpers. They are then decoded with the device's own format
 * forced, optionally scaled and turned, and re-encoded with the chosen format's encoder. Before
 * the first decode the library is initialised once per process, with limits on image sides and
 * memory.
 */
#include "device/capture_image.h"

#include <Magick++.h>

#include <mutex>

#include "core/string_ids.h"

namespace quill {

namespace {

// The order must match the format list indexes, with kCaptureFormatPng at 2 and kCaptureFormatBmp
// at 4.
constexpr std::array<CaptureFormat, kCaptureFormatCount> kFormats = {{
    {msg::kImageFormatJpeg, "jpg", "JPEG"},
    {msg::kImageFormatGif, "gif", "GIF"},
    {msg::kImageFormatPng, "png", "PNG"},
    {msg::kImageFormatTiff, "tif", "TIFF"},
    {msg::kImageFormatBmp, "bmp", "BMP3"},
}};

void InitialiseImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    // a capture is a screen; anything far larger is not one
    Magick::ResourceLimits::width(4 * kCaptureSideLimit);
    Magick::ResourceLimits::height(4 * kCaptureSideLimit);
    // 512u << 20 bytes is 512 MiB.
    Magick::ResourceLimits::memory(512u << 20);
  });
}

}  // namespace

const CaptureFormat& CaptureFormatAt(int index) {
  // An out-of-range index falls back to the first entry, so a bad stored format writes JPEG.
  return kFormats[index >= 0 && index < kCaptureFormatCount ? index : 0];
}

int DeviceCaptureFormat(int device_kind) { return device_kind == 1 ? kCaptureFormatBmp : kCaptureFormatPng; }

bool CaptureNeedsConversion(const CaptureConversion& conversion, int device_kind) {
  return conversion.size || conversion.rotation != 0 || conversion.format != DeviceCaptureFormat(device_kind);
}

std::optional<std::string> ConvertCapture(std::string_view bytes, int device_kind, const CaptureConversion& conversion) {
  // The work is done on a copy because the repair rewrites header bytes.
  std::string input(bytes);
  if (device_kind == 1 && !RepairDeviceBitmap(input)) return std::nullopt;
  if (!CaptureNativeSize(input, device_kind)) return std::nullopt;
  InitialiseImages();
  try {
    Magick::Image image;
    image.quiet(true);
    image.magick(device_kind == 1 ? "BMP" : "PNG");
    image.read(Magick::Blob(input.data(), input.size()));
    if (conversion.size) {
      Magick::Geometry exact(conversion.size->width, conversion.size->height);
      // aspect(true) makes the geometry exact, ignoring the capture's own ratio.
      exact.aspect(true);
      image.thumbnail(exact);
    }
    // Rotation values outside 1 to 3 leave the image unturned; positive angles turn clockwise.
    if (conversion.rotation > 0 && conversion.rotation < 4) image.rotate(90.0 * conversion.rotation);
    Magick::Blob out;
    image.magick(std::string(CaptureFormatAt(conversion.format).encoder));
    image.write(&out);
    return std::string(static_cast<const char*>(out.data()), out.length());
  } catch (const Magick::Exception&) {
    // Any library error, whether on read, scale or write, is reported as no result.
    return std::nullopt;
  }
}

}  // namespace quill
