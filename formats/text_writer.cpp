#include "formats/text_writer.h"

#include <algorithm>
#include <array>

#include "core/string_ids.h"
#include "core/text.h"
#include "formats/row_rules.h"
#include "formats/text_reader.h"

namespace quill {
namespace {

void Encode(std::u16string_view text, TextEncoding encoding, std::string& bytes) {
  switch (encoding) {
    case TextEncoding::Unicode: {
      bytes.clear();
      bytes.reserve(text.size() * 2);
      for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      return;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
      break;
  }
  // ASCII is the same in UTF-8 and every ANSI code page: most lines need no converter.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    bytes.assign(text.begin(), text.end());
  } else {
    bytes = encoding == TextEncoding::Utf8 ? Utf16ToUtf8(text) : Utf16ToCodePage(text, 0);
  }
}

bool WriteBom(OutputFile& out, TextEncoding encoding) {
  if (encoding == TextEncoding::Unicode) return out.Write("\xFF\xFE", 2);
  if (encoding == TextEncoding::Utf8) return out.Write("\xEF\xBB\xBF", 3);
  return true;
}

void AppendQuoted(std::u16string_view text, std::u16string& line) {
  line.push_back(u'"');
  for (char16_t c : text) {
    if (c == u'"') line.push_back(u'"');
    line.push_back(c);
  }
  line.push_back(u'"');
}

// Appends the fields with their separators, each quoted when `quoted(i)` says so;
// empty fields at the end go with their separators.
template <std::size_t N, typename QuotedFn>
void AppendFields(const std::array<std::u16string, N>& raw, char16_t separator, std::size_t min_count,
                  QuotedFn quoted, std::u16string& line) {
  std::size_t count = N;
  while (count > min_count && raw[count - 1].empty()) --count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line.push_back(separator);
    if (quoted(i)) {
      AppendQuoted(raw[i], line);
    } else {
      line += raw[i];
    }
  }
  line += u"\r\n";
}

// Writes a line for each row; `make_line(row, line)` fills the line, which is
// kept with its encoded bytes from row to row.
template <typename LineFn>
int WriteLines(const Document& doc, LoadMode mode, OutputFile& out, TextEncoding encoding, Progress* progress,
               LineFn make_line) {
  if (!WriteBom(out, encoding)) return msg::kWriteFailed;
  const auto rows = RowsToWrite(doc, mode);
  std::u16string line;
  std::string bytes;
  std::size_t done = 0;
  for (int row : rows) {
    line.clear();
    make_line(row, line);
    Encode(line, encoding, bytes);
    if (!out.Write(bytes.data(), bytes.size())) return msg::kWriteFailed;
    ReportProgress(progress, rows.size(), ++done);
  }
  return 0;
}

}  // namespace

int WriteCommaText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress) {
  const FileFormat format = type.format;
  std::array<std::u16string, 5> raw;
  std::u16string tail;
  return WriteLines(doc, mode, out, type.encoding, progress, [&](int row, std::u16string& line) {
    raw[0] = FileCoordinate(doc, row, kColLng);
    raw[1] = FileCoordinate(doc, row, kColLat);
    doc.table.ReadCell(row, kColName, raw[2]);
    doc.table.ReadCell(row, kColComment, raw[3]);
    doc.table.ReadCell(row, kColPhone, raw[4]);
    auto quoted = [&](std::size_t i) {
      if (i == 2 || i == 3) return format != FileFormat::Csv || raw[i].find_first_of(u",\"") != std::u16string::npos;
      return i == 4 && format == FileFormat::Poi;
    };
    // A last comment field gives its tail to the phone when read; an empty phone
    // field after a comment that ends like a number keeps the comment whole.
    bool keep_phone_field = false;
    if (raw[4].empty()) {
      tail = raw[3];
      keep_phone_field = !TakeTrailingPhone(tail).empty();
    }
    AppendFields(raw, u',', keep_phone_field ? 5 : 0, quoted, line);
  });
}

int WriteTabText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress) {
  const int first = doc.display.lng_first ? kColLng : kColLat;
  const int second = doc.display.lng_first ? kColLat : kColLng;
  std::array<std::u16string, 5> raw;
  return WriteLines(doc, mode, out, type.encoding, progress, [&](int row, std::u16string& line) {
    doc.table.ReadCell(row, kColName, raw[0]);
    raw[1] = FileCoordinate(doc, row, first);
    raw[2] = FileCoordinate(doc, row, second);
    doc.table.ReadCell(row, kColPhone, raw[3]);
    doc.table.ReadCell(row, kColComment, raw[4]);
    AppendFields(raw, u'\t', 0, [](std::size_t) { return false; }, line);
  });
}

}  // namespace quill
