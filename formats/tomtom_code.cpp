/*
 * Converts between UTF-16 units and the TomTom character code, and between file names holding any
 * character and names with escapes. TomTomCodeToChar reverses the steps of CharToTomTomCode in the
 * opposite order. TomTomNameToFileName writes each unit of U+0100 or above in the last path
 * component as '}' plus three base-41 digits of its code. FileNameToTomTomName reads such escapes
 * back and leaves anything that does not decode as plain text.
 */
#include "formats/tomtom_code.h"

#include <algorithm>
#include <cstdint>

namespace quill {
namespace {

using u16 = std::uint16_t;

// Each digit's value is its position: '0'-'9' are 0-9, 'A'-'Z' are 10-35, and '{', '-', '+', '=',
// '}' are 36-40, the same values EscapeValue gives back.
constexpr char kEscapeAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ{-+=}";
constexpr char16_t kEscapeMark = u'}';

// Value of an escape character, or -1. Letters count case-insensitively; only A-Z
// are accepted: other alphabetic characters would give values past 40 that no
// device writes, so such an escape is left as plain text.
int EscapeValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  // Subtracting 55 maps 'A' (65) to 10; a lowercase letter first drops 32, so 'a' (97) also gives
  // 10.
  if (c >= u'A' && c <= u'Z') return c - 55;
  if (c >= u'a' && c <= u'z') return c - 32 - 55;
  switch (c) {
    case u'{': return 36;
    case u'-': return 37;
    case u'+': return 38;
    case u'=': return 39;
    case u'}': return 40;
    default: return -1;
  }
}

std::size_t LastComponentStart(std::u16string_view path) {
  std::size_t sep = path.find_last_of(u"\\/");
  return sep == std::u16string_view::npos ? 0 : sep + 1;
}

// A decoded character that would change the path's meaning (a separator or a
// control character) is not accepted from an escape.
bool SafeInFileName(char16_t c) { return c >= 0x20 && c != u'/' && c != u'\\'; }

}  // namespace

char16_t CharToTomTomCode(char16_t c) {
  u16 u = c;
  // Units below 0x100 shift into 0x2100-0x21FF, the block TomTomCodeToChar checks first; for
  // example 'A' (0x41) becomes 0x2141.
  if (u < 0x100) return char16_t(u16(u + 0x2100));
  if (u > 0xF000) u = u16(u - 0x5000);
  u16 t = u16(u + 0x1EEC);
  u16 h = u16(t / 213);
  u16 l = u16(t % 213);
  u16 w;
  if (l < 35)
    w = u16(u16(h * 256 + l) - 41);
  else if (l <= 37)
    w = u16(h * 256 + l);
  else if (l <= 91)
    w = u16(h * 256 + l + 1);
  else
    w = u16(h * 256 + l + 2);
  if (w < 0x5E00) w = u16(w - 0x100);
  if (w < 0x2700) w = u16(w - 0x100);
  return char16_t(w);
}

char16_t TomTomCodeToChar(char16_t code) {
  u16 k = code;
  // The shifted single-byte block comes straight back: 0x2141 gives 0x41.
  if (k >= 0x2100 && k <= 0x21FF) return char16_t(u16(k - 0x2100));
  if (k < 0x2600) k = u16(k + 0x100);
  if (k < 0x5D00) k = u16(k + 0x100);
  u16 h = u16(k >> 8);
  u16 l = u16(k & 0xFF);
  u16 t = u16(h * 213 + l - 0x1EEC);
  if (l > 92)
    t = u16(t - 2);
  else if (l > 37)
    t = u16(t - 1);
  if (t > 0xA000) t = u16(t + 0x5000);
  return char16_t(t);
}

bool TomTomCodeCarries(char16_t c) { return c <= 0xA000 || c > 0xF000; }

bool ReplaceUncarriedChars(std::u16string& text) {
  // When every unit is carried, the text is left as it is and false is returned, without building
  // a copy.
  if (std::all_of(text.begin(), text.end(), TomTomCodeCarries)) return false;
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (TomTomCodeCarries(c)) {
      out.push_back(c);
      continue;
    }
    out.push_back(u'?');
    // A high surrogate followed by a low one is a single character beyond U+FFFF and gets one '?';
    // a lone surrogate gets its own '?'.
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) ++i;
  }
  text = std::move(out);
  return true;
}

std::u16string TomTomNameToFileName(std::u16string_view path) {
  std::size_t start = LastComponentStart(path);
  std::u16string out(path.substr(0, start));
  out.reserve(path.size() + 8);
  for (std::size_t i = start; i < path.size(); ++i) {
    char16_t c = path[i];
    // Single-byte units stay as they are; the directory prefix was copied first and is never
    // escaped.
    if (c < 0x100) {
      out.push_back(c);
      continue;
    }
    u16 k = CharToTomTomCode(c);
    out.push_back(kEscapeMark);
    // 1681 is 41 squared, so the code is written as three base-41 digits, most significant first;
    // a code of 8513 gives 5, 2 and 26, written '5', '2', 'Q'.
    out.push_back(char16_t(kEscapeAlphabet[k / 1681]));
    out.push_back(char16_t(kEscapeAlphabet[(k / 41) % 41]));
    out.push_back(char16_t(kEscapeAlphabet[k % 41]));
  }
  return out;
}

std::u16string FileNameToTomTomName(std::u16string_view path) {
  std::size_t start = LastComponentStart(path);
  std::u16string out(path.substr(0, start));
  out.reserve(path.size());
  std::size_t i = start;
  while (i < path.size()) {
    // An escape needs three more units after '}'. A shorter tail, a digit EscapeValue rejects, or
    // a decoded separator or control character leaves the '}' as plain text, and scanning goes on
    // at the next unit.
    if (path[i] == kEscapeMark && i + 3 < path.size()) {
      int d1 = EscapeValue(path[i + 1]);
      int d2 = EscapeValue(path[i + 2]);
      int d3 = EscapeValue(path[i + 3]);
      if (d1 >= 0 && d2 >= 0 && d3 >= 0) {
        char16_t c = TomTomCodeToChar(char16_t(u16(d1 * 1681 + d2 * 41 + d3)));
        if (SafeInFileName(c)) {
          out.push_back(c);
          i += 4;
          continue;
        }
      }
    }
    out.push_back(path[i++]);
  }
  return out;
}

}  // namespace quill
