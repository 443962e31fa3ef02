/*
 * Bytes lays out little-endian integers and raw text so a record can be spelled field by field,
 * and SimpleRecord, Skipper and Concat build whole records and files from it. OpenBytes and
 * ImportBytes hand those bytes to ReadOv2 in the two load modes, and RowsOf turns the table back
 * into five UTF-8 cells per row for comparison. AddRow and WriteBytes go the other way, through
 * the row operations and WriteOv2. OpenBytes resets the document first, while ImportBytes leaves
 * it as it is, so an import test opens something before it imports.
 */
#pragma once
// Small helpers for the .ov2 tests: records built byte by byte, documents read from
// bytes, and the rows of a document as UTF-8 text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/row_operations.h"
#include "core/text.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/row_rules.h"

namespace quill::ov2_test {

using ByteVector = std::vector<std::uint8_t>;

class Bytes {
 public:
  Bytes& u8(unsigned v) {
    b_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // The integers are little-endian: u16(0x1234) pushes 0x34 then 0x12. u24 and u32 chain on u16
  // and u8, and each u8 keeps only the low byte of its shifted value.
  Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
  Bytes& u24(unsigned v) { return u16(v).u8(v >> 16); }
  Bytes& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
  Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  Bytes& str(std::string_view s) {
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& wide(std::u16string_view s) {
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& add(const ByteVector& v) {
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
  }
  // The conversion copies the bytes, so a Bytes chain can be passed wherever a ByteVector is
  // expected.
  operator ByteVector() const { return b_; }
  const ByteVector& bytes() const { return b_; }

 private:
  ByteVector b_;
};

// A type-2 record with a single-byte name area (name bytes as given) and an optional
// UTF-16 comment.
inline ByteVector SimpleRecord(std::int32_t lng, std::int32_t lat, std::string_view name,
                               std::u16string_view comment = {}, std::uint8_t type = 2) {
  // The length counts the whole record: 13 fixed bytes, the name, its zero byte and two bytes per
  // comment unit, so "A" gives 15. The type parameter lets the scrambled test reuse this layout.
  return Bytes()
      .u8(type)
      .u32(static_cast<std::uint32_t>(14 + name.size() + 2 * comment.size()))
      .i32(lng)
      .i32(lat)
      .str(name)
      .u8(0)
      .wide(comment);
}

inline ByteVector Skipper(std::uint32_t length, std::int32_t east, std::int32_t north, std::int32_t west,
                          std::int32_t south) {
  // 21 bytes: type 1, the length, then east, north, west and south bounds. The length covers the
  // skipper and every record it encloses.
  return Bytes().u8(1).u32(length).i32(east).i32(north).i32(west).i32(south);
}

inline ByteVector Concat(std::initializer_list<ByteVector> parts) {
  ByteVector out;
  for (const ByteVector& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using Row = std::array<std::string, 5>;

inline std::vector<Row> RowsOf(const Document& doc) {
  std::vector<Row> rows;
  for (int r = 0; r < doc.table.RowCount(); ++r) {
    Row row;
    for (int c = 0; c < 5; ++c) row[c] = Utf16ToUtf8(doc.table.GetCell(r, c));
    rows.push_back(row);
  }
  return rows;
}

// Reads bytes the way an open does: fresh document, nothing recorded.
inline int OpenBytes(Document& doc, const ByteVector& bytes) {
  ResetDocument(doc);
  doc.journal.SetState(JournalState::Replaying);
  LoadContext ctx(doc, LoadMode::Open);
  int err = ReadOv2(ctx, bytes);
  // NewStep is restored so that edits made later in a test are recorded again.
  doc.journal.SetState(JournalState::NewStep);
  return err;
}

inline int ImportBytes(Document& doc, const ByteVector& bytes) {
  LoadContext ctx(doc, LoadMode::Import);
  return ReadOv2(ctx, bytes);
}

// Appends a row with the five cells as given (coordinates as display text).
inline int AddRow(Document& doc, std::u16string_view name, std::u16string_view lng, std::u16string_view lat,
                  std::u16string_view phone = {}, std::u16string_view comment = {}) {
  // Empty cells are not set, so they stay as the new row leaves them.
  int row = InsertPoiRow(doc, kAppendRow, name, false);
  if (!lng.empty()) SetPoiCell(doc, row, kColLng, lng);
  if (!lat.empty()) SetPoiCell(doc, row, kColLat, lat);
  if (!phone.empty()) SetPoiCell(doc, row, kColPhone, phone);
  if (!comment.empty()) SetPoiCell(doc, row, kColComment, comment);
  return row;
}

// split_from_rows defaults to the value of a default Ov2WriteOptions, so only the tests that want
// a split pass their own.
inline ByteVector WriteBytes(Document& doc, bool optimise, bool mark = false, LoadMode mode = LoadMode::Save,
                             std::size_t split_from_rows = Ov2WriteOptions{}.split_from_rows,
                             std::size_t* names_changed = nullptr) {
  MemoryOutputFile out;
  Ov2WriteOptions options;
  options.optimise_poi = optimise;
  options.signal_mark = mark;
  options.split_from_rows = split_from_rows;
  options.names_changed = names_changed;
  WriteOv2(doc, mode, out, options);
  return out.bytes();
}

inline ByteVector ReadFixture(const std::string& name) {
  // QUILL_TEST_DATA_DIR is a macro that names where the fixtures sit.
  std::ifstream in(std::filesystem::path(QUILL_TEST_DATA_DIR) / "fixtures" / name, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadFixtureText(const std::string& name) {
  ByteVector b = ReadFixture(name);
  return std::string(b.begin(), b.end());
}

}  // namespace quill::ov2_test
