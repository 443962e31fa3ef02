// Fuzz target: typed and pasted coordinates, stored coordinate texts, device file
// names and status texts, on any UTF-16 text. An accepted coordinate must read back
// in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/coordinates.h"
#include "core/progress.h"
#include "formats/tomtom_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));

  DisplaySettings s;
  s.dms_format = flags & 1;
  s.compass_direction = flags & 2;
  for (int a = 0; a <= 2; ++a) {
    std::optional<Axis> axis;
    if (a) axis = static_cast<Axis>(a);
    std::optional<std::u16string> got = ParseCoordinateInput(s, text, axis);
    if (got && axis) {
      std::int32_t e5 = CoordinateToE5(*got);
      std::int32_t limit = a == 1 ? kMaxLngE5 : kMaxLatE5;
      if (e5 < -limit || e5 > limit) std::abort();
      if (ReformatCoordinate(s, *got, *axis) != *got) std::abort();
    }
  }
  ParseCoordinate(text);
  CoordinateToE5(text);
  StripCompassLetter(text);
  DisplayToDecimal(s, text);
  IsPlainNumber(text);
  ShapeStatusText(text);
  std::u16string file = TomTomNameToFileName(text);
  FileNameToTomTomName(text);
  FileNameToTomTomName(file);
  return 0;
}
