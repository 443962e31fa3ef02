// Capture pictures: header sizes read within bounds, the bitmap repair, and the
// conversions, checked by decoding what was written.
#include "device/capture_image.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "device/capture_bitmap.h"
#include "support/capture_pictures.h"

namespace quill {
namespace {

using test::Bitmap;
using test::CoreHeader;
using test::Png;
using test::PutLe;

// Kind 1 is read as a bitmap and kind 2 as a PNG, and bytes in the other format give no size. A
// size comes back only when the signature, the header length and both sides check out, with each
// side in 1..4096.
TEST(CaptureBitmapTest, NativeSizeComesOnlyFromSoundHeaders) {
  std::string wrong_signature = Bitmap(4, 2);
  wrong_signature[0] = 'X';
  std::string zero_width = Bitmap(4, 2);
  // Writes zero into the four-byte width field at offset 18.
  PutLe(zero_width, 18, 0, 4);
  std::string png_wrong_chunk = Png(3, 5);
  // Offset 12 is where the first chunk's type starts, after the 8-byte PNG signature and a 4-byte
  // length, so this breaks the IHDR name.
  png_wrong_chunk[12] = 'X';
  // Each cut ends inside a field. 24 bytes stop halfway through the bitmap height at offset 22,
  // and 20 bytes of PNG stop just before the IHDR height at offset 20.
  const struct {
    const char* what;
    std::string bytes;
    int kind;
    std::optional<ImageSize> size;
  } cases[] = {
      {"info header", Bitmap(480, 272), 1, ImageSize{480, 272}},
      {"top-down bitmap: absolute height", Bitmap(8, 6, true), 1, ImageSize{8, 6}},
      {"core header", CoreHeader(320, 240), 1, ImageSize{320, 240}},
      {"largest side", CoreHeader(4096, 1), 1, ImageSize{4096, 1}},
      {"side over the limit", CoreHeader(4097, 10), 1, std::nullopt},
      {"zero width", zero_width, 1, std::nullopt},
      {"no signature", wrong_signature, 1, std::nullopt},
      {"cut before the height", Bitmap(4, 2).substr(0, 24), 1, std::nullopt},
      {"only the signature", "BM", 1, std::nullopt},
      {"png", Png(3, 5), 2, ImageSize{3, 5}},
      {"png cut in its header", Png(3, 5).substr(0, 20), 2, std::nullopt},
      {"png without IHDR first", png_wrong_chunk, 2, std::nullopt},
      {"bitmap where png is expected", Bitmap(4, 2), 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CaptureNativeSize(c.bytes, c.kind), c.size);
  }
}

// The file-size field at offset 2 gets the real byte count and the image-size field at offset 34
// gets zero; every other byte must stay as it was.
TEST(CaptureBitmapTest, RepairSetsTheTrueLengthAndClearsTheImageSize) {
  std::string broken = Bitmap(4, 2);
  PutLe(broken, 2, 7, 4);
  PutLe(broken, 34, 0xfffffff, 4);
  std::string repaired = broken;
  ASSERT_TRUE(RepairDeviceBitmap(repaired));
  std::string expected = broken;
  PutLe(expected, 2, static_cast<std::uint32_t>(broken.size()), 4);
  PutLe(expected, 34, 0, 4);
  EXPECT_EQ(repaired, expected);

  // the core header has no image-size field to clear
  const std::string core = CoreHeader(2, 2) + std::string(16, '\x7f');
  std::string core_repaired = core;
  ASSERT_TRUE(RepairDeviceBitmap(core_repaired));
  EXPECT_EQ(core_repaired.substr(6), core.substr(6));

  // what the repair refuses has no size either, so a capture is never measured on it
  for (std::string refused : {Bitmap(4, 2).substr(0, 30), std::string("BM"), CoreHeader(5000, 2)}) {
    EXPECT_FALSE(RepairDeviceBitmap(refused));
    EXPECT_FALSE(BitmapNativeSize(refused));
  }
}

// What ImageMagick reports after reading the converted bytes: the format name, the dimensions and
// the colour of the top-left pixel.
struct Decoded {
  std::string magick;
  ImageSize size;
  Magick::ColorRGB top_left;
};

// Magick++ finds the format from the bytes themselves. Its read throws on data it cannot decode,
// which gtest reports as a failure.
Decoded Decode(const std::string& bytes) {
  Magick::Image image;
  image.read(Magick::Blob(bytes.data(), bytes.size()));
  return {image.magick(), {static_cast<int>(image.columns()), static_cast<int>(image.rows())},
          Magick::ColorRGB(image.pixelColor(0, 0))};
}

// A conversion holds an optional target size, a count of quarter turns and a format index. In
// these cases, indices 0 to 4 give JPEG, GIF, PNG, TIFF and BMP3. Turns of 1 or 3 swap 48x16 to
// 16x48, and a target size is used as given even when it breaks the ratio.
TEST(CaptureImageTest, ConvertsToTheChosenFormatSizeAndTurn) {
  const struct {
    const char* what;
    int kind;
    CaptureConversion conversion;
    const char* magick;
    ImageSize size;
  } cases[] = {
      {"bmp to jpeg", 1, {std::nullopt, 0, 0}, "JPEG", {48, 16}},
      {"bmp to gif at half size", 1, {ImageSize{24, 8}, 0, 1}, "GIF", {24, 8}},
      {"bmp to png turned a quarter", 1, {std::nullopt, 1, 2}, "PNG", {16, 48}},
      {"bmp to tiff turned half", 1, {std::nullopt, 2, 3}, "TIFF", {48, 16}},
      {"bmp stretched, not kept in ratio", 1, {ImageSize{20, 20}, 0, 4}, "BMP3", {20, 20}},
      {"png to bmp turned three quarters", 2, {std::nullopt, 3, 4}, "BMP3", {16, 48}},
  };
  const std::string bitmap = Bitmap(48, 16);
  const std::string png = Png(48, 16);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = ConvertCapture(c.kind == 1 ? bitmap : png, c.kind, c.conversion);
    ASSERT_TRUE(out);
    const Decoded d = Decode(*out);
    EXPECT_EQ(d.magick, c.magick);
    EXPECT_EQ(d.size, c.size);
  }
  // the left column is dark in the ramp; half a turn brings the bright right column there
  EXPECT_LT(Decode(*ConvertCapture(bitmap, 1, {std::nullopt, 0, 2})).top_left.red(), 0.1);
  EXPECT_GT(Decode(*ConvertCapture(bitmap, 1, {std::nullopt, 2, 2})).top_left.red(), 0.9);
}

// The kind alone picks the decoder. A valid picture in the other format, an HTML page, or a bitmap
// header with no pixel data all give no output rather than a guess.
TEST(CaptureImageTest, TheDevicesFormatDecidesTheDecoder) {
  const struct {
    const char* what;
    std::string bytes;
    int kind;
  } cases[] = {
      {"png sent by a dump device", Png(8, 8), 1},
      {"bitmap sent by a screendump device", Bitmap(8, 8), 2},
      {"html error page", "<html>Error</html>", 1},
      {"bitmap header with no pixels", CoreHeader(64, 64), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ConvertCapture(c.bytes, c.kind, {std::nullopt, 0, 0}));
  }
}

// Conversion is skipped only when there is no target size, no turn, and the format is the device's
// own: BMP for kind 1 and PNG for kind 2.
TEST(CaptureImageTest, ConversionIsNeededOnlyForAnotherSizeTurnOrFormat) {
  EXPECT_FALSE(CaptureNeedsConversion({std::nullopt, 0, kCaptureFormatBmp}, 1));
  EXPECT_FALSE(CaptureNeedsConversion({std::nullopt, 0, kCaptureFormatPng}, 2));
  EXPECT_TRUE(CaptureNeedsConversion({std::nullopt, 0, kCaptureFormatPng}, 1));
  EXPECT_TRUE(CaptureNeedsConversion({ImageSize{10, 10}, 0, kCaptureFormatPng}, 2));
  EXPECT_TRUE(CaptureNeedsConversion({std::nullopt, 1, kCaptureFormatPng}, 2));
}

}  // namespace
}  // namespace quill
