#pragma once
// The TomTom character code (16-bit values in .ov2 names and phonebooks) and the
// escaped file names of drive-mounted devices.
#include <string>
#include <string_view>

namespace quill {

char16_t CharToTomTomCode(char16_t c);
char16_t TomTomCodeToChar(char16_t code);
// Whether the code gives `c` back unchanged: every unit but U+A001-U+F000, a range
// that holds the surrogates of every character beyond U+FFFF.
bool TomTomCodeCarries(char16_t c);
// Puts '?' in place of each character the code cannot carry (a surrogate pair is
// one character). True when the text changed.
bool ReplaceUncarriedChars(std::u16string& text);
// Only the last path component (after the last '\\' or '/') is translated.
std::u16string TomTomNameToFileName(std::u16string_view path);
std::u16string FileNameToTomTomName(std::u16string_view path);

}  // namespace quill
