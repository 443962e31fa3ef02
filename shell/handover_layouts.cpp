/*
 * Turns table rows into the hand-over byte layouts and back. HandoverRecords gathers each row's
 * texts by column id, EncodeHandoverLayout measures and then writes them as little-endian UTF-16
 * units through PutUnit, and DecodeHandoverLayout walks a received buffer with UnitReader, whose
 * position advances two bytes per unit. ColumnsOf and HasLeadingValue are the only places that
 * tell the three layouts apart, and both directions read them, so the order of cells matches on
 * each side. A decode yields either every record or nothing.
 */
#include "shell/handover_layouts.h"

#include <algorithm>
#include <string_view>

#include "formats/format_output.h"

namespace quill {
namespace {

// The cells each layout carries, in their order.
std::span<const int> ColumnsOf(HandoverLayout layout) {
  // Both lists start with the name, which the decoder reads on its own before ReadRecordTexts
  // takes the rest from index 1.
  static constexpr int kThree[] = {kColName, kColLng, kColLat};
  static constexpr int kFive[] = {kColName, kColLng, kColLat, kColPhone, kColComment};
  if (layout == HandoverLayout::kFullRow) return kFive;
  return kThree;
}

bool HasLeadingValue(HandoverLayout layout) { return layout == HandoverLayout::kRouteEditorDrag; }

// What of a text travels: at most the cap, and nothing from a zero unit on.
std::u16string_view Travelling(const std::u16string& text) {
  std::u16string_view view(text);
  // find gives npos when there is no zero unit, so the min leaves the cap: a 300-unit text without
  // zeros travels as its first 255 units, and u"ab\0c" travels as "ab".
  view = view.substr(0, std::min(view.find(u'\0'), kHandoverTextCap));
  return view;
}

void PutUnit(std::vector<std::uint8_t>& out, char16_t unit) {
  // Low byte first: the unit 0x1234 is written as 34 then 12.
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

class UnitReader {
 public:
  explicit UnitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<char16_t> Unit() {
    // Fewer than two bytes left ends the reading; every caller treats that nullopt as a malformed
    // buffer.
    if (at_ + 2 > bytes_.size()) return std::nullopt;
    char16_t unit = static_cast<char16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return unit;
  }

  // A text up to its zero unit; nullopt when it runs past the buffer or the cap.
  std::optional<std::u16string> Text() {
    std::u16string text;
    while (auto unit = Unit()) {
      if (*unit == 0) return text;
      // A text of exactly 255 units is accepted when its zero follows; a 256th non-zero unit
      // refuses it, the same limit Travelling applies on the way out.
      if (text.size() == kHandoverTextCap) return std::nullopt;
      text.push_back(*unit);
    }
    return std::nullopt;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// One record after its leading value; false when malformed.
bool ReadRecordTexts(UnitReader& reader, std::span<const int> columns, BlockRecord& record) {
  // Starts at 1 because the caller has already read the name, the first column of every layout, to
  // tell the end mark from a record.
  for (std::size_t i = 1; i < columns.size(); ++i) {
    auto text = reader.Text();
    if (!text) return false;
    record.texts[columns[i]] = std::move(*text);
  }
  return true;
}

}  // namespace

std::vector<BlockRecord> HandoverRecords(const Document& doc, const std::vector<int>& rows) {
  std::vector<BlockRecord> records(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    BlockRecord& record = records[i];
    // Texts are indexed by column id, so each record has a slot for every column; slots that are
    // not read stay empty.
    for (int c : {kColName, kColPhone, kColComment}) doc.table.ReadCell(rows[i], c, record.texts[c]);
    for (int c : {kColLng, kColLat}) record.texts[c] = FileCoordinate(doc, rows[i], c);
    // The comment is read and then cleared, so a compact document sends it empty.
    if (doc.compact_records) record.texts[kColComment].clear();
  }
  return records;
}

std::vector<std::uint8_t> EncodeHandoverLayout(const std::vector<BlockRecord>& records, HandoverLayout layout) {
  const auto columns = ColumnsOf(layout);
  const std::size_t leading = HasLeadingValue(layout) ? 1 : 0;
  // Example: one record named "A" with longitude "1.5" and latitude "2" in layout 1 needs 1 + 2 +
  // 4 + 2 = 9 units, or 18 bytes; layout 3 adds one leading unit.
  std::size_t units = 1;  // the end mark
  for (const BlockRecord& record : records) {
    // Both passes skip records by the same test, so the reserved size matches what is written.
    if (Travelling(record.texts[kColName]).empty()) continue;
    units += leading;
    for (int c : columns) units += Travelling(record.texts[c]).size() + 1;
  }
  std::vector<std::uint8_t> out;
  out.reserve(2 * units);
  for (const BlockRecord& record : records) {
    if (Travelling(record.texts[kColName]).empty()) continue;
    // The leading value is always written as 1; the decoder accepts any non-zero value there.
    if (leading != 0) PutUnit(out, 1);
    for (int c : columns) {
      for (char16_t unit : Travelling(record.texts[c])) PutUnit(out, unit);
      PutUnit(out, 0);
    }
  }
  // In layouts 1 and 2 this zero reads back as an empty name; in layout 3 it is a zero leading
  // value.
  PutUnit(out, 0);
  return out;
}

std::optional<std::vector<BlockRecord>> DecodeHandoverLayout(std::span<const std::uint8_t> bytes,
                                                             HandoverLayout layout) {
  // Odd counts cannot hold whole units; the size cap is the same one DecodeRows applies to the
  // data.
  if (bytes.size() % 2 != 0 || bytes.size() > kHandoverPayloadCap) return std::nullopt;
  const auto columns = ColumnsOf(layout);
  UnitReader reader(bytes);
  std::vector<BlockRecord> records;
  for (;;) {
    BlockRecord record;
    if (HasLeadingValue(layout)) {
      auto leading = reader.Unit();
      if (!leading) return std::nullopt;
      if (*leading == 0) return records;
      auto name = reader.Text();
      if (!name) return std::nullopt;
      record.texts[kColName] = std::move(*name);
    } else {
      auto name = reader.Text();
      if (!name) return std::nullopt;
      if (name->empty()) return records;
      record.texts[kColName] = std::move(*name);
    }
    // A malformed text later in the buffer also drops the records already read.
    if (!ReadRecordTexts(reader, columns, record)) return std::nullopt;
    records.push_back(std::move(record));
  }
}

}  // namespace quill
