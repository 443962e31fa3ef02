/*
 * Replaces character references in geocoding answer text with the characters they name, in one
 * left-to-right pass over the input. A reference runs from "&" to a ";" within 12 characters; its
 * body is tried first as a numeric reference, then against the named entities. Anything that is
 * not a usable reference is copied unchanged, one character at a time.
 */
#include <cstdint>

#include "online/geocode_answer.h"

namespace quill {
namespace {

struct NamedEntity {
  std::u16string_view name;  // between "&" and ";"
  char16_t ch;
};
constexpr NamedEntity kNamed[] = {
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '},
};

// "#65" or "#x41" as a code point; nullopt when it is not a usable character.
std::optional<char32_t> NumericReference(std::u16string_view body) {
  if (body.size() < 2 || body[0] != u'#') return std::nullopt;
  const bool hex = body[1] == u'x' || body[1] == u'X';
  std::u16string_view digits = body.substr(hex ? 2 : 1);
  // At most 8 digits, so the value fits in 32 bits: 99999999 and 0xFFFFFFFF both do.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t c : digits) {
    int digit = -1;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  // Zero, values past 0x10FFFF and surrogate code points are refused, so the reference stays as
  // text.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

// Code points above 0xFFFF become a surrogate pair: U+1F600 gives 0xF600 after the subtraction,
// then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Decodes the reference at `text[0]` == '&' into `out`; false when it is none.
bool DecodeReference(std::u16string_view text, std::u16string& out, std::size_t& used) {
  constexpr std::size_t kLongest = 12;  // "&#x0010FFFF;"
  // Only the first 12 characters are searched, so "&" with no ";" near it is not a reference.
  const std::size_t semicolon = text.substr(0, kLongest).find(u';');
  if (semicolon == std::u16string_view::npos) return false;
  const std::u16string_view body = text.substr(1, semicolon - 1);
  // `used` is also set when this returns false; the caller reads it only on true.
  used = semicolon + 1;
  if (auto code = NumericReference(body)) {
    AppendCodePoint(out, *code);
    return true;
  }
  for (const NamedEntity& e : kNamed) {
    if (body == e.name) {
      out.push_back(e.ch);
      return true;
    }
  }
  return false;
}

}  // namespace

std::u16string DecodeAnswerEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t used = 0;
    // On failure only the "&" is copied and scanning resumes after it; decoded output is never
    // scanned again, so "&amp;lt;" yields "&lt;".
    if (text[i] == u'&' && DecodeReference(text.substr(i), out, used)) {
      i += used;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace quill
