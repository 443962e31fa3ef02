#pragma once
// A writer's line put straight into file bytes from the cells as the table keeps
// them, without building it as UTF-16 first: a million-row save spends most of its
// time there. A line with characters that only convert as a whole (non-ASCII in an
// ANSI file, surrogates in UTF-8) is still built as UTF-16 and converted at once,
// so every line comes out as it always did.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/poi_table.h"
#include "core/text.h"
#include "formats/byte_cursor.h"
#include "formats/file_types.h"

namespace quill {

// A text as the table stores it; TextOf wraps a UTF-16 string the same way.
using CellText = PoiTable::StoredText;
CellText TextOf(std::u16string_view text);
char16_t UnitAt(CellText text, std::size_t i);
CellText TailOf(CellText text, std::size_t from);
bool ContainsAnyOf(CellText text, std::u16string_view units);

enum class CellEscape { kNone, kDoubledQuotes, kXmlEntities };

// Appends texts in `encoding`. A character the encoding cannot take one at a time
// stops the line: ok() turns false and later appends do nothing.
class EncodedLine {
 public:
  EncodedLine(TextEncoding encoding, ByteCursor& out) : encoding_(encoding), out_(out) {}
  void Append(CellText text, CellEscape escape = CellEscape::kNone);
  void Append(std::u16string_view text);
  // A text of the writer's own with its form narrowed to bytes, which is empty
  // unless the text is ASCII.
  void Append(std::u16string_view text, std::string_view ascii) {
    if (ascii.size() != text.size()) return Append(text);
    AppendAscii(ascii);
  }
  // Text the writer knows is ASCII (separators, quotes, line ends).
  void AppendAscii(std::string_view ascii) {
    if (!ok_) return;
    if (encoding_ != TextEncoding::Unicode) return out_.Append(ascii);
    char* p = out_.Reserve(2 * ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i) {
      p[2 * i] = ascii[i];
      p[2 * i + 1] = '\0';
    }
    out_.Advance(2 * ascii.size());
  }
  bool ok() const { return ok_; }

 private:
  TextEncoding encoding_;
  ByteCursor& out_;
  bool ok_ = true;
};

// Appends one line that `emit(EncodedLine&)` describes, in `encoding`; `emit` may
// run twice, so it only reads.
template <typename Emit>
void AppendEncodedLine(TextEncoding encoding, ByteCursor& out, Emit&& emit) {
  const std::size_t start = out.size();
  EncodedLine line(encoding, out);
  emit(line);
  if (line.ok()) return;
  out.Rewind(start);
  std::string storage;
  ByteCursor le_cursor(storage);
  EncodedLine wide(TextEncoding::Unicode, le_cursor);
  emit(wide);
  const std::string_view le = le_cursor.bytes();
  std::u16string units(le.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(le[2 * i]) |
                                     static_cast<unsigned char>(le[2 * i + 1]) << 8);
  }
  out.Append(encoding == TextEncoding::Utf8 ? Utf16ToUtf8(units) : Utf16ToCodePage(units, 0));
}

}  // namespace quill
