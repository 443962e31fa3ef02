/*
 * Encodes cell texts straight into file bytes as UTF-16LE, UTF-8 or ANSI, with optional quote
 * doubling or XML entities. EncodedLine::Append reserves the worst-case room, then dispatches the
 * runtime encoding and escape to the templates PutInEncoding and PutUnits. PutUnits copies a plain
 * ASCII run of narrow cells in one block, found eight bytes at a time, and encodes the rest unit
 * by unit with PutEscaped and PutUnit. A unit that cannot be encoded alone makes PutUnit return
 * false, and the line's ok flag stays false for every later append.
 */
#include "formats/encoded_line.h"

#include <cstdint>

namespace quill {
namespace {

// The most bytes one unit can become: an entity of six characters in UTF-16.
constexpr std::size_t kMaxBytesPerUnit = 12;

// One UTF-16 unit in the encoding; false when it only converts with its neighbours
// (a surrogate) or through the code page (anything past ASCII in ANSI).
template <TextEncoding E>
inline bool PutUnit(char16_t c, char*& p) {
  // UTF-16LE: low byte first, then high byte; every unit, surrogates included, converts on its
  // own.
  if constexpr (E == TextEncoding::Unicode) {
    *p++ = static_cast<char>(c & 0xFF);
    *p++ = static_cast<char>(c >> 8);
    return true;
  }
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
    return true;
  }
  // ANSI bytes past ASCII depend on the code page, so they are left to the whole-line conversion.
  if constexpr (E == TextEncoding::Ansi) {
    return false;
  } else {
    // U+00E9 takes the two-byte form: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9; the final
    // continuation byte is shared with the three-byte form.
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0xD800 || c > 0xDFFF) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      return false;
    }
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
    return true;
  }
}

template <TextEncoding E, CellEscape X>
inline bool PutEscaped(char16_t c, char*& p) {
  if constexpr (X == CellEscape::kDoubledQuotes) {
    // The extra quote is written before the quote itself, so u'"' comes out as two quotes; an
    // ASCII quote always encodes, so the result goes unchecked.
    if (c == u'"') PutUnit<E>(c, p);
  } else if constexpr (X == CellEscape::kXmlEntities) {
    const std::u16string_view entity = EntityFor(c);
    // The entity's units replace c, and the call reports success.
    if (!entity.empty()) {
      for (char16_t e : entity) PutUnit<E>(e, p);
      return true;
    }
  }
  return PutUnit<E>(c, p);
}

// Whether one-byte characters go out as they are: ASCII that needs no escape.
template <CellEscape X>
inline bool IsPlainByte(std::uint8_t b) {
  // Each escape's first return ends the function, so the trailing return only serves kNone.
  if constexpr (X == CellEscape::kDoubledQuotes) return b < 0x80 && b != '"';
  if constexpr (X == CellEscape::kXmlEntities) return b < 0x80 && b != '&' && b != '<' && b != '>' && b != '"';
  return b < 0x80;
}

// Eight bytes at once: whether one of them is `c`.
inline std::uint64_t HasByte(std::uint64_t word, std::uint8_t c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t v = word ^ (kOnes * c);
  // XOR turns each byte equal to c into zero; (v - ones) & ~v keeps a high bit only where a zero
  // byte exists, so the result is nonzero exactly when c occurs.
  return (v - kOnes) & ~v & (kOnes * 0x80);
}

template <CellEscape X>
inline bool IsPlainWord(const std::uint8_t* bytes) {
  std::uint64_t word;
  // memcpy reads eight bytes from any alignment.
  std::memcpy(&word, bytes, sizeof word);
  // Any byte at 0x80 or above stops the fast run; the byte loop then handles the word.
  if (word & 0x8080808080808080ULL) return false;
  if constexpr (X == CellEscape::kDoubledQuotes) return !HasByte(word, '"');
  if constexpr (X == CellEscape::kXmlEntities) {
    return !(HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>') | HasByte(word, '"'));
  }
  return true;
}

template <TextEncoding E, CellEscape X>
bool PutUnits(CellText text, char*& p) {
  std::size_t i = 0;
  if (!text.wide) {
    // In UTF-16LE every byte grows to two, so a narrow run cannot be copied as is.
    if constexpr (E != TextEncoding::Unicode) {
      while (i + 8 <= text.length && IsPlainWord<X>(text.bytes + i)) i += 8;
      while (i < text.length && IsPlainByte<X>(text.bytes[i])) ++i;
      CopyBytes(p, text.bytes, i);
      p += i;
    }
    // Bytes of a narrow cell are passed as units with the same value.
    for (; i < text.length; ++i) {
      if (!PutEscaped<E, X>(text.bytes[i], p)) return false;
    }
    return true;
  }
  for (; i < text.length; ++i) {
    if (!PutEscaped<E, X>(UnitAt(text, i), p)) return false;
  }
  return true;
}

template <TextEncoding E>
bool PutInEncoding(CellText text, CellEscape escape, char*& p) {
  // Turns the runtime escape into a template argument, so the per-unit branches are resolved at
  // compile time.
  switch (escape) {
    case CellEscape::kDoubledQuotes: return PutUnits<E, CellEscape::kDoubledQuotes>(text, p);
    case CellEscape::kXmlEntities: return PutUnits<E, CellEscape::kXmlEntities>(text, p);
    case CellEscape::kNone: break;
  }
  return PutUnits<E, CellEscape::kNone>(text, p);
}

}  // namespace

CellText TextOf(std::u16string_view text) {
  // Length counts UTF-16 units, and wide tells UnitAt and TailOf to step two bytes per unit.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true};
}

char16_t UnitAt(CellText text, std::size_t i) {
  if (!text.wide) return text.bytes[i];
  char16_t c;
  // Wide cells may be unaligned, so the unit is copied out rather than read through a char16_t
  // pointer.
  std::memcpy(&c, text.bytes + 2 * i, sizeof c);
  return c;
}

CellText TailOf(CellText text, std::size_t from) {
  // A from past the end gives an empty tail instead of running off the text.
  from = std::min(from, text.length);
  return {text.bytes + (text.wide ? 2 * from : from), text.length - from, text.wide};
}

bool ContainsAnyOf(CellText text, std::u16string_view units) {
  for (char16_t unit : units) {
    if (!text.wide && unit < 0x100) {
      // Narrow text with a unit below 0x100 is searched with memchr; every other case compares
      // unit by unit.
      if (std::memchr(text.bytes, unit, text.length) != nullptr) return true;
      continue;
    }
    for (std::size_t i = 0; i < text.length; ++i) {
      if (UnitAt(text, i) == unit) return true;
    }
  }
  return false;
}

void EncodedLine::Append(CellText text, CellEscape escape) {
  if (!ok_) return;
  // At most 12 bytes per unit, so the writers never check room while they encode.
  char* const start = out_.Reserve(text.length * kMaxBytesPerUnit);
  char* p = start;
  switch (encoding_) {
    case TextEncoding::Unicode: ok_ = PutInEncoding<TextEncoding::Unicode>(text, escape, p); break;
    case TextEncoding::Utf8: ok_ = PutInEncoding<TextEncoding::Utf8>(text, escape, p); break;
    case TextEncoding::Ansi: ok_ = PutInEncoding<TextEncoding::Ansi>(text, escape, p); break;
  }
  // Bytes written before a failing unit are still counted; AppendEncodedLine rewinds the whole
  // line when ok() is false.
  out_.Advance(static_cast<std::size_t>(p - start));
}

void EncodedLine::Append(std::u16string_view text) {
  if (!ok_) return;
  if (encoding_ == TextEncoding::Unicode) return Append(TextOf(text));
  // The writers' own texts are ASCII: narrowed in one pass.
  char* p = out_.Reserve(text.size());
  char16_t bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bits |= text[i];
    p[i] = static_cast<char>(text[i]);
  }
  if (bits < 0x80) {
    out_.Advance(text.size());
  } else {
    Append(TextOf(text));
  }
}

}  // namespace quill
