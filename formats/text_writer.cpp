/*
 * Writes the document's rows as comma text (.csv, .asc, .poi) or as tab text, in the file type's
 * encoding. Both entry points go through WriteTextRows. It writes the byte-order mark, then lets
 * WriteRowChunks drive a formatter over the rows RowsToWrite picks. Each formatter gathers five
 * fields per row and hands them to AppendFields, whose line AppendEncodedLine encodes into the
 * output cursor.
 */
#include "formats/text_writer.h"

#include <array>

#include "core/string_ids.h"
#include "core/text.h"
#include "formats/encoded_line.h"
#include "formats/row_rules.h"
#include "formats/text_reader.h"

namespace quill {
namespace {

// Only UTF-16LE and UTF-8 get a mark, the two that DecodeTextFile recognises; ANSI is written bare
// and counts as success.
bool WriteBom(OutputFile& out, TextEncoding encoding) {
  if (encoding == TextEncoding::Unicode) return out.Write("\xFF\xFE", 2);
  if (encoding == TextEncoding::Utf8) return out.Write("\xEF\xBB\xBF", 3);
  return true;
}

// The fields of a line with their separators, each quoted when `quoted[i]`; empty
// fields at the end go with their separators, all but the first `min_count`.
void AppendFields(const std::array<CellText, 5>& fields, const std::array<bool, 5>& quoted, std::string_view separator,
                  std::size_t min_count, EncodedLine& line) {
  // Trailing empty fields are dropped, but never below min_count. In .csv, a row with only a name
  // gives lng,lat,name and CRLF, while min_count 5 would give lng,lat,name,, for the same row.
  std::size_t count = fields.size();
  while (count > min_count && fields[count - 1].length == 0) --count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line.AppendAscii(separator);
    // Quotes inside the field are doubled, which SplitCommaLine reads back as one; an empty quoted
    // field is written as "", which the reader takes as empty.
    if (quoted[i]) {
      line.AppendAscii("\"");
      line.Append(fields[i], CellEscape::kDoubledQuotes);
      line.AppendAscii("\"");
    } else {
      line.Append(fields[i]);
    }
  }
  line.AppendAscii("\r\n");
}

// Rows of comma text: longitude, latitude, name, comment, phone.
class CommaTextRows final : public RowFormatter {
 public:
  CommaTextRows(const Document& doc, FileType type) : doc_(doc), type_(type) {}

  std::size_t AppendRows(std::span<const int> rows, ByteCursor& out) override {
    for (int row : rows) AppendRow(row, out);
    return rows.size();
  }

 private:
  void AppendRow(int row, ByteCursor& out) {
    const PoiTable& table = doc_.table;
    const std::array<CellText, 5> fields = {
        FileCoordinateText(doc_, row, kColLng, lng_), FileCoordinateText(doc_, row, kColLat, lat_),
        table.StoredCell(row, kColName), table.StoredCell(row, kColComment), table.StoredCell(row, kColPhone)};
    const FileFormat format = type_.format;
    // Coordinates are never quoted. In .csv the name and comment are quoted only when they hold a
    // comma or quote, which the reader would otherwise split on; in .asc and .poi they are always
    // quoted. The phone is quoted only in .poi.
    const std::array<bool, 5> quoted = {false, false,
                                        format != FileFormat::Csv || ContainsAnyOf(fields[2], u",\""),
                                        format != FileFormat::Csv || ContainsAnyOf(fields[3], u",\""),
                                        format == FileFormat::Poi};
    // Writing out the empty phone field keeps the comment from being the last field, so the reader
    // cuts no phone from its tail.
    const std::size_t min_count = KeepsEmptyPhoneField(row, fields[3], fields[4]) ? 5 : 0;
    AppendEncodedLine(type_.encoding, out,
                      [&](EncodedLine& line) { AppendFields(fields, quoted, ",", min_count, line); });
  }

  // A last comment field gives its tail to the phone when read; an empty phone
  // field after a comment that ends like a number keeps the comment whole.
  bool KeepsEmptyPhoneField(int row, CellText comment, CellText phone) {
    if (phone.length != 0 || comment.length == 0) return false;
    // TakeTrailingPhone shortens the string it is given, so it works on a copy of the comment read
    // into tail_.
    doc_.table.ReadCell(row, kColComment, tail_);
    return !TakeTrailingPhone(tail_).empty();
  }

  const Document& doc_;
  const FileType type_;
  std::u16string lng_, lat_, tail_;
};

// Rows of tab text: name, the two coordinates in display order, phone, comment.
class TabTextRows final : public RowFormatter {
 public:
  TabTextRows(const Document& doc, TextEncoding encoding) : doc_(doc), encoding_(encoding) {}

  std::size_t AppendRows(std::span<const int> rows, ByteCursor& out) override {
    // The coordinates follow the display order: latitude first unless lng_first is set.
    const int first = doc_.display.lng_first ? kColLng : kColLat;
    const int second = doc_.display.lng_first ? kColLat : kColLng;
    const PoiTable& table = doc_.table;
    for (int row : rows) {
      const std::array<CellText, 5> fields = {
          table.StoredCell(row, kColName), FileCoordinateText(doc_, row, first, first_),
          FileCoordinateText(doc_, row, second, second_), table.StoredCell(row, kColPhone),
          table.StoredCell(row, kColComment)};
      // Tab fields are never quoted and trailing empty ones are dropped, so a row with no phone
      // and no comment ends after its second coordinate.
      AppendEncodedLine(encoding_, out, [&](EncodedLine& line) { AppendFields(fields, {}, "\t", 0, line); });
    }
    return rows.size();
  }

 private:
  const Document& doc_;
  const TextEncoding encoding_;
  std::u16string first_, second_;
};

// Args go to the formatter's constructor after the document: the FileType for comma rows, the
// encoding for tab rows. A failed mark ends the write before any row.
template <typename Rows, typename... Args>
int WriteTextRows(const Document& doc, LoadMode mode, OutputFile& out, TextEncoding encoding, Progress* progress,
                  const RowChunkOptions& chunks, Args... args) {
  if (!WriteBom(out, encoding)) return msg::kWriteFailed;
  const auto rows = RowsToWrite(doc, mode);
  return WriteRowChunks(rows, out, progress, [&] { return std::make_unique<Rows>(doc, args...); }, nullptr, chunks);
}

}  // namespace

int WriteCommaText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress,
                   const RowChunkOptions& chunks) {
  return WriteTextRows<CommaTextRows>(doc, mode, out, type.encoding, progress, chunks, type);
}

int WriteTabText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress,
                 const RowChunkOptions& chunks) {
  return WriteTextRows<TabTextRows>(doc, mode, out, type.encoding, progress, chunks, type.encoding);
}

}  // namespace quill
