// Device bitmaps: wrong sizes in the header are mended, anything else is refused.
#include "device/device_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quill {
namespace {

// Writes `value` little-endian into `size` bytes starting at `at`; the string must already be long
// enough to hold them.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size = 4) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap with an info header of `info_size` bytes and lying size fields.
std::string Bitmap(std::uint32_t info_size, std::int32_t width, std::int32_t height, std::size_t pixels = 12) {
  // A 14-byte file header, then at least 12 bytes of info header, then `pixels` zero bytes.
  std::string bytes(14 + std::max<std::uint32_t>(info_size, 12) + pixels, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, 99999);  // wrong file size
  Put(bytes, 10, 14 + info_size);
  Put(bytes, 14, info_size);
  // A 12-byte core header holds 16-bit sides at offsets 18 and 20. Any other size is written in
  // the info layout, with 32-bit sides at 18 and 22.
  if (info_size == 12) {
    Put(bytes, 18, static_cast<std::uint32_t>(width), 2);
    Put(bytes, 20, static_cast<std::uint32_t>(height), 2);
  } else {
    Put(bytes, 18, static_cast<std::uint32_t>(width));
    Put(bytes, 22, static_cast<std::uint32_t>(height));
    Put(bytes, 34, 77777);  // wrong image size
  }
  return bytes;
}

// Builds the value from the highest byte down, shifting each one in, which reads four bytes
// little-endian.
std::uint32_t Le32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// For an info header, repair writes the true length at offset 2 and zero at 34. A negative height
// is accepted as a top-down bitmap.
TEST(DeviceBitmapTest, SizesAreMendedFromTheBytes) {
  std::string info = Bitmap(40, 2, -2);  // top-down: a negative height
  ASSERT_TRUE(RepairDeviceBitmap(info));
  EXPECT_EQ(Le32At(info, 2), info.size());
  EXPECT_EQ(Le32At(info, 34), 0u);

  std::string core = Bitmap(12, 2, 2);
  const std::string pixels_before = core.substr(26);
  ASSERT_TRUE(RepairDeviceBitmap(core));
  EXPECT_EQ(Le32At(core, 2), core.size());
  EXPECT_EQ(core.substr(26), pixels_before);  // the old header has no image size to clear
}

// Each refused input must be left exactly as given. Sides must be 1..4096 in absolute value, a
// negative height is allowed but a negative width is not, and a 20-byte header is refused.
TEST(DeviceBitmapTest, WhatIsNotASaneBitmapIsRefusedUntouched) {
  std::string not_bm = Bitmap(40, 2, 2);
  not_bm[0] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no signature", not_bm},
      {"file header only", std::string("BM") + std::string(14, '\0')},
      {"info header cut short", Bitmap(40, 2, 2).substr(0, 40)},
      {"unknown header size", Bitmap(20, 2, 2)},
      {"zero width", Bitmap(40, 0, 2)},
      {"zero height", Bitmap(40, 2, 0)},
      {"too wide", Bitmap(40, 4097, 2)},
      {"too tall upside down", Bitmap(40, 2, -4097)},
      {"negative width", Bitmap(12, -3, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    EXPECT_FALSE(RepairDeviceBitmap(bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
  // The bound is inclusive: 4096 wide and 4096 high top-down passes.
  std::string largest = Bitmap(40, 4096, -4096);
  EXPECT_TRUE(RepairDeviceBitmap(largest));
}

}  // namespace
}  // namespace quill
