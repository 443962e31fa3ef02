#pragma once
// The TomTom character code (16-bit values in .ov2 names and phonebooks) and the
// escaped file names of drive-mounted devices.
#include <string>
#include <string_view>

namespace quill {

char16_t CharToTomTomCode(char16_t c);
char16_t TomTomCodeToChar(char16_t code);
// Only the last path component (after the last '\\' or '/') is translated.
std::u16string TomTomNameToFileName(std::u16string_view path);
std::u16string FileNameToTomTomName(std::u16string_view path);

}  // namespace quill
