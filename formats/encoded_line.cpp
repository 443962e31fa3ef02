#include "formats/encoded_line.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

// One UTF-16 unit in the encoding; false when it only converts with its neighbours
// (a surrogate) or through the code page (anything past ASCII in ANSI).
template <TextEncoding E>
inline bool PutUnit(char16_t c, std::string& out) {
  if constexpr (E == TextEncoding::Unicode) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
    return true;
  }
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  if constexpr (E == TextEncoding::Ansi) {
    return false;
  } else {
    if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    } else if (c < 0xD800 || c > 0xDFFF) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
      return false;
    }
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    return true;
  }
}

template <TextEncoding E, CellEscape X>
inline bool PutEscaped(char16_t c, std::string& out) {
  if constexpr (X == CellEscape::kDoubledQuotes) {
    if (c == u'"') PutUnit<E>(c, out);
  } else if constexpr (X == CellEscape::kXmlEntities) {
    const std::u16string_view entity = EntityFor(c);
    if (!entity.empty()) {
      for (char16_t e : entity) PutUnit<E>(e, out);
      return true;
    }
  }
  return PutUnit<E>(c, out);
}

// Whether one-byte characters go out as they are: ASCII that needs no escape.
template <CellEscape X>
inline bool IsPlainByte(std::uint8_t b) {
  if constexpr (X == CellEscape::kDoubledQuotes) return b < 0x80 && b != '"';
  if constexpr (X == CellEscape::kXmlEntities) return b < 0x80 && b != '&' && b != '<' && b != '>' && b != '"';
  return b < 0x80;
}

template <TextEncoding E, CellEscape X>
bool AppendUnits(CellText text, std::string& out) {
  if (!text.wide) {
    if constexpr (E != TextEncoding::Unicode) {
      std::size_t plain = 0;
      while (plain < text.length && IsPlainByte<X>(text.bytes[plain])) ++plain;
      out.append(reinterpret_cast<const char*>(text.bytes), plain);
      for (std::size_t i = plain; i < text.length; ++i) {
        if (!PutEscaped<E, X>(text.bytes[i], out)) return false;
      }
      return true;
    }
    for (std::size_t i = 0; i < text.length; ++i) {
      if (!PutEscaped<E, X>(text.bytes[i], out)) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < text.length; ++i) {
    if (!PutEscaped<E, X>(UnitAt(text, i), out)) return false;
  }
  return true;
}

template <TextEncoding E>
bool AppendInEncoding(CellText text, CellEscape escape, std::string& out) {
  switch (escape) {
    case CellEscape::kDoubledQuotes: return AppendUnits<E, CellEscape::kDoubledQuotes>(text, out);
    case CellEscape::kXmlEntities: return AppendUnits<E, CellEscape::kXmlEntities>(text, out);
    case CellEscape::kNone: break;
  }
  return AppendUnits<E, CellEscape::kNone>(text, out);
}

}  // namespace

CellText TextOf(std::u16string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true};
}

char16_t UnitAt(CellText text, std::size_t i) {
  if (!text.wide) return text.bytes[i];
  char16_t c;
  std::memcpy(&c, text.bytes + 2 * i, sizeof c);
  return c;
}

CellText TailOf(CellText text, std::size_t from) {
  from = std::min(from, text.length);
  return {text.bytes + (text.wide ? 2 * from : from), text.length - from, text.wide};
}

bool ContainsAnyOf(CellText text, std::u16string_view units) {
  for (std::size_t i = 0; i < text.length; ++i) {
    if (units.find(UnitAt(text, i)) != std::u16string_view::npos) return true;
  }
  return false;
}

void EncodedLine::Append(CellText text, CellEscape escape) {
  if (!ok_) return;
  switch (encoding_) {
    case TextEncoding::Unicode: ok_ = AppendInEncoding<TextEncoding::Unicode>(text, escape, out_); return;
    case TextEncoding::Utf8: ok_ = AppendInEncoding<TextEncoding::Utf8>(text, escape, out_); return;
    case TextEncoding::Ansi: break;
  }
  ok_ = AppendInEncoding<TextEncoding::Ansi>(text, escape, out_);
}

void EncodedLine::Append(std::u16string_view text) {
  if (!ok_) return;
  // The writers' own texts are ASCII: narrowed in one pass.
  char16_t bits = 0;
  for (char16_t c : text) bits |= c;
  if (encoding_ == TextEncoding::Unicode || bits >= 0x80) {
    Append(TextOf(text));
    return;
  }
  const std::size_t at = out_.size();
  out_.resize(at + text.size());
  char* p = out_.data() + at;
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = static_cast<char>(text[i]);
}

}  // namespace quill
