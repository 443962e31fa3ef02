#include "formats/text_writer.h"

#include <array>

#include "core/string_ids.h"
#include "core/text.h"
#include "formats/row_rules.h"
#include "formats/text_reader.h"

namespace quill {
namespace {

std::string Encode(std::u16string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Unicode: {
      std::string bytes;
      bytes.reserve(text.size() * 2);
      for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      return bytes;
    }
    case TextEncoding::Utf8:
      return Utf16ToUtf8(text);
    case TextEncoding::Ansi:
      break;
  }
  return Utf16ToCodePage(text, 0);
}

bool WriteBom(OutputFile& out, TextEncoding encoding) {
  if (encoding == TextEncoding::Unicode) return out.Write("\xFF\xFE", 2);
  if (encoding == TextEncoding::Utf8) return out.Write("\xEF\xBB\xBF", 3);
  return true;
}

std::u16string Quoted(std::u16string_view text) {
  std::u16string q = u"\"";
  for (char16_t c : text) {
    if (c == u'"') q.push_back(u'"');
    q.push_back(c);
  }
  q.push_back(u'"');
  return q;
}

// Fields with their separators; empty fields at the end go with their separators.
template <std::size_t N>
std::u16string JoinFields(const std::array<std::u16string, N>& raw,
                          const std::array<std::u16string, N>& shown, char16_t separator,
                          std::size_t min_count = 0) {
  std::size_t count = N;
  while (count > min_count && raw[count - 1].empty()) --count;
  std::u16string line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line.push_back(separator);
    line += shown[i];
  }
  line += u"\r\n";
  return line;
}

template <typename LineFn>
int WriteLines(const Document& doc, LoadMode mode, OutputFile& out, TextEncoding encoding, Progress* progress,
               LineFn make_line) {
  if (!WriteBom(out, encoding)) return msg::kWriteFailed;
  const auto rows = RowsToWrite(doc, mode);
  std::size_t done = 0;
  for (int row : rows) {
    const std::string bytes = Encode(make_line(row), encoding);
    if (!out.Write(bytes.data(), bytes.size())) return msg::kWriteFailed;
    ReportProgress(progress, rows.size(), ++done);
  }
  return 0;
}

}  // namespace

int WriteCommaText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress) {
  const FileFormat format = type.format;
  return WriteLines(doc, mode, out, type.encoding, progress, [&](int row) {
    const std::array<std::u16string, 5> raw = {
        FileCoordinate(doc, row, kColLng), FileCoordinate(doc, row, kColLat),
        doc.table.GetCell(row, kColName), doc.table.GetCell(row, kColComment),
        doc.table.GetCell(row, kColPhone)};
    std::array<std::u16string, 5> shown = raw;
    for (int i : {2, 3}) {
      const bool needs = raw[i].find_first_of(u",\"") != std::u16string::npos;
      if (format != FileFormat::Csv || needs) shown[i] = Quoted(raw[i]);
    }
    if (format == FileFormat::Poi) shown[4] = Quoted(raw[4]);
    // A last comment field gives its tail to the phone when read; an empty phone
    // field after a comment that ends like a number keeps the comment whole.
    std::u16string tail = raw[3];
    const bool keep_phone_field = raw[4].empty() && !TakeTrailingPhone(tail).empty();
    return JoinFields(raw, shown, u',', keep_phone_field ? 5 : 0);
  });
}

int WriteTabText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress) {
  const int first = doc.display.lng_first ? kColLng : kColLat;
  const int second = doc.display.lng_first ? kColLat : kColLng;
  return WriteLines(doc, mode, out, type.encoding, progress, [&](int row) {
    const std::array<std::u16string, 5> raw = {
        doc.table.GetCell(row, kColName), FileCoordinate(doc, row, first),
        FileCoordinate(doc, row, second), doc.table.GetCell(row, kColPhone),
        doc.table.GetCell(row, kColComment)};
    return JoinFields(raw, raw, u'\t');
  });
}

}  // namespace quill
