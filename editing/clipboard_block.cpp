/*
 * Builds and reads the clipboard row block and its tab-separated text twin. A block is a
 * little-endian 32-bit record count, then for each record one 32-bit length per data column (in
 * UTF-16 units, counting the terminating zero), the texts themselves, each ending in a zero unit,
 * and any spare units of the layout. CopyRowsOut and EncodeBlock measure every record first and
 * then fill a BlockWriter of exactly that size. DecodeBlock checks every count, length and
 * terminator before it keeps a record.
 */
#include "editing/clipboard_block.h"

#include <cstring>
#include <new>

#include "core/byte_reader.h"
#include "core/coordinates.h"
#include "core/row_operations.h"

namespace quill {

namespace {

// One 32-bit length for each data column, whatever the layout.
constexpr std::size_t kRecordHeaderBytes = 4 * kDataColumnCount;

// A route editor record has three texts, but its header still has a length slot for every column;
// Record writes 1 into the slots it leaves unused.
int TextsOf(BlockLayout layout) { return layout == BlockLayout::FiveTexts ? kDataColumnCount : 3; }

// The units a record carries after its texts.
int SpareUnitsOf(BlockLayout layout) { return layout == BlockLayout::FiveTexts ? 0 : 1; }

// The cells of one row as they travel: coordinates in signed decimal text.
class RowReader {
 public:
  explicit RowReader(const Document& doc) : doc_(doc) {}

  void Read(int row) {
    for (int c = 0; c < kDataColumnCount; ++c) {
      doc_.table.ReadCell(row, c, cells_[c]);
      // A coordinate that is not already shown as decimal text is converted, so the block and the
      // text line both carry signed decimal coordinates whatever the display form.
      if ((c == kColLng || c == kColLat) && !IsShownDecimalText(doc_.display, cells_[c], c))
        cells_[c] = DisplayToDecimal(doc_.display, cells_[c]);
    }
  }
  const std::u16string& cell(int column) const { return cells_[column]; }

 private:
  const Document& doc_;
  std::u16string cells_[kDataColumnCount];
};

// The text line's cells in screen order.
std::vector<int> TextColumns(const Document& doc) {
  // Phonebook documents have no coordinate columns; for the others, the order of longitude and
  // latitude follows display.lng_first, as on screen.
  if (doc.kind == DocumentKind::Phonebook) return {kColName, kColPhone, kColComment};
  if (doc.display.lng_first) return {kColName, kColLng, kColLat, kColPhone, kColComment};
  return {kColName, kColLat, kColLng, kColPhone, kColComment};
}

// A line's length: each cell and its tab, less the trailing tabs, plus CR LF.
std::size_t LineUnits(const RowReader& cells, const std::vector<int>& columns) {
  // last_filled is the length up to the tab after the last non-empty cell. Example: cells "A", "",
  // "B", "", "" give 6 units, which is "A\t\tB\r\n". An all-empty row gives 2, a bare CR LF.
  std::size_t units = 0, last_filled = 0;
  for (int c : columns) {
    units += cells.cell(c).size() + 1;
    if (!cells.cell(c).empty()) last_filled = units - 1;
  }
  return last_filled + 2;
}

void AppendLine(const RowReader& cells, const std::vector<int>& columns, std::u16string& text) {
  const std::size_t begin = text.size();
  for (int c : columns) {
    text += cells.cell(c);
    text += u'\t';
  }
  // Drops the tabs after the last filled cell, so the line matches the length that LineUnits
  // measured.
  std::size_t end = text.size();
  while (end > begin && text[end - 1] == u'\t') --end;
  text.resize(end);
  text += u"\r\n";
}

// Header bytes plus 2 bytes per unit. With five columns, FiveTexts texts "Ab", "1", "2", "", ""
// give 3+2+2+1+1 = 10 units, so 20 + 20 = 40 bytes. A route editor record adds one spare unit
// after its three texts.
std::size_t RecordBytes(const std::u16string_view (&texts)[kDataColumnCount], BlockLayout layout) {
  std::size_t units = SpareUnitsOf(layout);
  for (int i = 0; i < TextsOf(layout); ++i) units += texts[i].size() + 1;
  return kRecordHeaderBytes + 2 * units;
}

class BlockWriter {
 public:
  // bytes_ starts zero-filled at its full size, and Le16 writes by index without growing it. The
  // size passed must therefore be 4 plus the RecordBytes of every record that will be written. The
  // record count goes first.
  BlockWriter(std::size_t bytes, std::size_t records) : bytes_(bytes) { Le32(static_cast<std::uint32_t>(records)); }

  void Record(const std::u16string_view (&texts)[kDataColumnCount], BlockLayout layout) {
    for (int i = 0; i < kDataColumnCount; ++i)
      Le32(i < TextsOf(layout) ? static_cast<std::uint32_t>(texts[i].size() + 1) : 1);
    for (int i = 0; i < TextsOf(layout); ++i) {
      for (char16_t u : texts[i]) Le16(u);
      Le16(0);
    }
    // The route editor layout's spare unit is written as zero.
    for (int i = 0; i < SpareUnitsOf(layout); ++i) Le16(0);
  }
  // Moves the buffer out; the writer is spent afterwards.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void Le16(std::uint16_t v) {
    bytes_[at_++] = static_cast<std::uint8_t>(v);
    bytes_[at_++] = static_cast<std::uint8_t>(v >> 8);
  }
  void Le32(std::uint32_t v) {
    Le16(static_cast<std::uint16_t>(v));
    Le16(static_cast<std::uint16_t>(v >> 16));
  }
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The views point into the reader's cells and are valid only until its next Read.
void Views(const RowReader& cells, std::u16string_view (&views)[kDataColumnCount]) {
  for (int c = 0; c < kDataColumnCount; ++c) views[c] = cells.cell(c);
}

}  // namespace

std::u16string_view OwnBlockFormat(DocumentKind kind) {
  return kind == DocumentKind::Cameras ? kCameraBlockFormat : kPoiBlockFormat;
}

// Each row is read twice, once to measure and once to write, so the document must not change
// between the passes. Any std::bad_alloc raised while filling the text or the block becomes
// nullopt.
std::optional<CopiedRows> CopyRowsOut(const Document& doc, const std::vector<int>& rows) {
  const std::vector<int> columns = TextColumns(doc);
  RowReader cells(doc);
  std::u16string_view views[kDataColumnCount];
  // The 4 is for the record count.
  std::size_t block_bytes = 4, text_units = 0;
  for (int row : rows) {
    cells.Read(row);
    Views(cells, views);
    block_bytes += RecordBytes(views, BlockLayout::FiveTexts);
    text_units += LineUnits(cells, columns);
  }
  try {
    CopiedRows out;
    out.text.reserve(text_units);
    BlockWriter block(block_bytes, rows.size());
    for (int row : rows) {
      cells.Read(row);
      Views(cells, views);
      block.Record(views, BlockLayout::FiveTexts);
      AppendLine(cells, columns, out.text);
    }
    out.block = block.Take();
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Sizes the block the same way as CopyRowsOut, but it has no out-of-memory fallback.
std::vector<std::uint8_t> EncodeBlock(const std::vector<BlockRecord>& records, BlockLayout layout) {
  std::u16string_view views[kDataColumnCount];
  std::size_t bytes = 4;
  for (const BlockRecord& r : records) {
    for (int c = 0; c < kDataColumnCount; ++c) views[c] = r.texts[c];
    bytes += RecordBytes(views, layout);
  }
  BlockWriter block(bytes, records.size());
  for (const BlockRecord& r : records) {
    for (int c = 0; c < kDataColumnCount; ++c) views[c] = r.texts[c];
    block.Record(views, layout);
  }
  return block.Take();
}

std::optional<std::vector<BlockRecord>> DecodeBlock(const std::vector<std::uint8_t>& bytes, BlockLayout layout) {
  ByteReader in(ByteSpan(bytes.data(), bytes.size()));
  // Read as signed so that a count with its top bit set is rejected below.
  const std::int32_t count = in.Le32s();
  const int texts = TextsOf(layout);
  // The smallest record: every text a lone zero unit.
  const std::size_t min_record = kRecordHeaderBytes + 2 * static_cast<std::size_t>(texts + SpareUnitsOf(layout));
  // A count is accepted only if that many minimal records could fit in the remaining bytes, so the
  // records vector is never larger than the input allows. Example: FiveTexts has min_record 30,
  // and 100 remaining bytes allow at most 3 records.
  if (!in.ok() || count < 0 || static_cast<std::size_t>(count) > in.remaining() / min_record) return std::nullopt;
  std::vector<BlockRecord> records(static_cast<std::size_t>(count));
  for (BlockRecord& record : records) {
    std::uint32_t lengths[kDataColumnCount];
    // Every length slot is read, but only the first `texts` are used.
    for (std::uint32_t& length : lengths) length = in.Le32();
    for (int i = 0; i < texts; ++i) {
      // A zero length is rejected because each text needs at least its terminating unit.
      if (lengths[i] < 1) return std::nullopt;
      const ByteSpan units = in.Take(2 * static_cast<std::size_t>(lengths[i]));
      // in.ok() is tested before the last unit of the taken span is read, so a span that ran past
      // the end is never touched.
      if (!in.ok() || LoadLe16(units.data() + units.size() - 2) != 0) return std::nullopt;
      // A text ends at its first zero unit.
      std::u16string& text = record.texts[i];
      // Units after the first zero are skipped, so a text with an inner zero keeps only its front
      // part.
      for (std::size_t k = 0; k + 1 < lengths[i]; ++k) {
        const char16_t unit = static_cast<char16_t>(LoadLe16(units.data() + 2 * k));
        if (unit == 0) break;
        text.push_back(unit);
      }
    }
    // The spare units are skipped unread, but they must still lie inside the block.
    in.Skip(2 * static_cast<std::size_t>(SpareUnitsOf(layout)));
    if (!in.ok()) return std::nullopt;
  }
  return records;
}

}  // namespace quill
