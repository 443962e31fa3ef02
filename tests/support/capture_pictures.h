#pragma once
// Small pictures in the forms devices send their screen captures in.
#include <cassert>  // before Magick++, which includes it inside its namespace

#include <Magick++.h>

#include <cstdint>
#include <string>

namespace quill::test {

inline void PutLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A 24-bit bitmap with an info header; rows bottom-up, or top-down with `top_down`.
inline std::string Bitmap(int width, int height, bool top_down = false) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string b(54 + row * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  PutLe(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  PutLe(b, 10, 54, 4);
  PutLe(b, 14, 40, 4);
  PutLe(b, 18, static_cast<std::uint32_t>(width), 4);
  PutLe(b, 22, static_cast<std::uint32_t>(top_down ? -height : height), 4);
  PutLe(b, 26, 1, 2);
  PutLe(b, 28, 24, 2);
  PutLe(b, 34, static_cast<std::uint32_t>(row * height), 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b[54 + y * row + x * 3 + 2] = static_cast<char>(x * 255 / width);  // red ramp
  return b;
}

// A core-header (12-byte) bitmap header of the given size, without pixels.
inline std::string CoreHeader(int width, int height) {
  std::string b(26, '\0');
  b[0] = 'B';
  b[1] = 'M';
  PutLe(b, 14, 12, 4);
  PutLe(b, 18, static_cast<std::uint32_t>(width), 2);
  PutLe(b, 20, static_cast<std::uint32_t>(height), 2);
  return b;
}

inline std::string Png(int width, int height) {
  Magick::Image image(Magick::Geometry(width, height), Magick::Color("blue"));
  image.magick("PNG");
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

}  // namespace quill::test
