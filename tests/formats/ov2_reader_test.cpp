// Reading .ov2 files: every record type, every message, and the document state an
// open or an import leaves.
#include <gtest/gtest.h>

#include "core/string_ids.h"
#include "formats/ov2_mark.h"
#include "formats/tomtom_code.h"
#include "ov2_test_support.h"

namespace quill::ov2_test {
namespace {

// The TomTom code units of a text.
std::u16string Codes(std::u16string_view text) {
  // Each character goes through CharToTomTomCode, so the units are those a device-coded wide name
  // holds; the read tests expect the original characters back.
  std::u16string out;
  for (char16_t c : text) out.push_back(CharToTomTomCode(c));
  return out;
}

// A type-2 record with a wide name.
ByteVector WideRecord(std::int32_t lng, std::int32_t lat, std::u16string_view text, std::u16string_view comment = {}) {
  // The length is 14 fixed bytes (type 1, length 4, two coordinates 8, the single zero byte after
  // the name), plus the two '>' bytes ahead of the wide units, two bytes per name unit and two per
  // comment unit.
  return Bytes()
      .u8(2)
      .u32(static_cast<std::uint32_t>(14 + 2 + 2 * text.size() + 2 * comment.size()))
      .i32(lng)
      .i32(lat)
      .str(">>")
      .wide(Codes(text))
      .u8(0)
      .wide(comment);
}

// Bits written in reading order ("0011...") packed from each byte's lowest bit up.
ByteVector PackBits(std::string_view bits) {
  // The bit count is rounded up to whole bytes, and bit i lands in byte i/8 at position i%8, so
  // "00111010" packs to 0x5C.
  ByteVector out((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') out[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  return out;
}

// A type-30 record: the type code byte, both coordinates and one speed byte, 11 bytes with no
// length field.
ByteVector CameraRecord(std::uint8_t code, std::int32_t lng, std::int32_t lat, std::uint8_t speed) {
  return Bytes().u8(30).u8(code).i32(lng).i32(lat).u8(speed);
}

// A type-23 record: a one-byte name length, a three-byte raw longitude and latitude, then the name
// bytes with no terminator.
ByteVector Compressed(std::uint32_t raw_lng, std::uint32_t raw_lat, std::string_view name) {
  return Bytes().u8(23).u8(static_cast<unsigned>(name.size())).u24(raw_lng).u24(raw_lat).str(name);
}

// One table case: the file bytes, the message number the open must return (0 for none) and the
// rows the document must hold afterwards, as UTF-8 text.
struct ReadCase {
  const char* what;
  ByteVector bytes;
  int error;
  std::vector<Row> rows;
};

class Ov2ReadTest : public ::testing::TestWithParam<ReadCase> {};

// Each case opens into a fresh document, so rows made before a failure must still be there.
TEST_P(Ov2ReadTest, GivesRowsAndVerdict) {
  const ReadCase& c = GetParam();
  Document doc;
  EXPECT_EQ(OpenBytes(doc, c.bytes), c.error) << c.what;
  EXPECT_EQ(RowsOf(doc), c.rows) << c.what;
}

// The second byte counts what follows the encoding byte: the three-byte record number 77 plus 51
// packed bits, rounded up to 7 bytes, makes 10. The expected row is "Ab" with phone "1" and 77 in
// the comment column.
const ByteVector kCompact2 = Concat({Bytes().u8(29).u8(3 + 7).i32(100).i32(200).u8(2).u24(77),
                                     PackBits("1010110" "101010" "10101111110000100001101" "00001011010" "1011")});

// Coordinates are in 1e-5 degrees, so 123456 reads as "1.23456". In the compressed cases the
// expected latitude is always the raw value minus 8000000 (12000000 gives "40.00000"). The
// longitude is the raw value minus 8000000 only when that falls inside the skipper's east and west
// bounds: 8500000 gives "5.00000" within 100000 to 900000. Otherwise it stays raw.
std::vector<ReadCase> RecordCases() {
  return {
      {"empty file", {}, 0, {}},
      {"simple record with phone and comment",
       SimpleRecord(123456, -4500000, "Bar Pepe>+34 91 555", u"abierto"),
       0,
       {{"Bar Pepe", "1.23456", "-45.00000", "+34 91 555", "abierto"}}},
      {"deleted record is skipped", Concat({Bytes().u8(0).u32(7).u16(0), SimpleRecord(0, 0, "A")}), 0,
       {{"A", "0.00000", "0.00000", "", ""}}},
      {"skipper covering the file, then two POIs",
       Concat({Skipper(21 + 16 + 16, 10, 10, 0, 0), SimpleRecord(1, 2, "AB"), SimpleRecord(3, 4, "CD")}),
       0,
       {{"AB", "0.00001", "0.00002", "", ""}, {"CD", "0.00003", "0.00004", "", ""}}},
      {"empty-cell marker leaves the longitude empty", SimpleRecord(-2147483647 - 1, 100, "X"), 0,
       {{"X", "", "0.00100", "", ""}}},
      {"latitude out of range leaves its cell empty", SimpleRecord(0, 9000001, "X"), 0,
       {{"X", "0.00000", "", "", ""}}},
      {"bar and tab become spaces", SimpleRecord(0, 0, "a|b\tc"), 0, {{"a b c", "0.00000", "0.00000", "", ""}}},
      {"name of spaces gives no row", SimpleRecord(0, 0, "   "), 0, {}},
      {"single-byte names are Latin-1", SimpleRecord(0, 0, "Caf\xE9"), 0,
       {{"Caf\xC3\xA9", "0.00000", "0.00000", "", ""}}},
      {"wide name with phone", WideRecord(0, 0, u"\u4E2D\u6587>12"), 0,
       {{"\xE4\xB8\xAD\xE6\x96\x87", "0.00000", "0.00000", "12", ""}}},
      {"wide name with comment", WideRecord(0, 0, u"\u20AC", u"c\u00F3mo"), 0,
       {{"\xE2\x82\xAC", "0.00000", "0.00000", "", "c\xC3\xB3mo"}}},
      {"extended record: fields after the name are not read",
       Bytes().u8(3).u32(14 + 3 + 4).i32(5).i32(6).str("Pub").u8(0).u8('x').u8(0).u8('y').u8(0), 0,
       {{"Pub", "0.00005", "0.00006", "", ""}}},
      {"scrambled record", [] {
         // The record is built with the scrambled type byte; the reader must undo the mask to find
         // the name and phone.
         ByteVector r = SimpleRecord(7, 8, "Hidden>99", {}, kOv2Scrambled);
         // Bytes from 13, the first name byte after type, length and coordinates, are masked up to
         // but not including the final zero byte.
         for (std::size_t i = 13; i + 1 < r.size(); ++i) r[i] ^= kOv2ScrambleMask;
         return r;
       }(),
       0, {{"Hidden", "0.00007", "0.00008", "99", ""}}},
      {"compressed record before any skipper keeps its raw longitude", Compressed(8500000, 8000000 + 4000000, "Zed"),
       0, {{"Zed", "85.00000", "40.00000", "", ""}}},
      {"compressed record inside a skipper's bounds",
       Concat({Skipper(21, 900000, 0, 100000, 0), Compressed(500000 + 8000000, 8000000 - 100, "Zed")}), 0,
       {{"Zed", "5.00000", "-0.00100", "", ""}}},
      {"compressed record whose bounds miss every candidate ends and keeps the raw value",
       Concat({Skipper(21, 1000, 0, 999, 0), Compressed(123456, 8000000, "Q")}), 0,
       {{"Q", "1.23456", "0.00000", "", ""}}},
      {"compact, prefix code (encoding 2) with phone and record number", kCompact2, 0,
       {{"Ab", "0.00100", "0.00200", "1", "77"}}},
      {"compact, prefix code (encoding 3) reads its number at 12",
       Concat({Bytes().u8(29).u8(3 + 3).i32(0).i32(0).u8(3).u8(9).u16(0x0505),
               PackBits("0011" "101010" "1011" "000000")}),
       0, {{"ab", "0.00000", "0.00000", "", std::to_string(0x05 | 0x05 << 8 | 0x5C << 16)}}},
      {"compact, wide units from 12 (encoding 5) carry no number",
       Bytes().u8(29).u8(1 + 2 * 3).i32(0).i32(0).u8(5).u8(1).wide(Codes(u"\u00C9t\u00E9")), 0,
       {{"\xC3\x89t\xC3\xA9", "0.00000", "0.00000", "", ""}}},
      {"compact, wide units from 14 (encoding 6)",
       Bytes().u8(29).u8(3 + 2 * 4).i32(0).i32(0).u8(6).u24(4242).wide(Codes(u"Ho>5")), 0,
       {{"Ho", "0.00000", "0.00000", "5", "4242"}}},
      {"compact, wide units from 15 (encoding 7)",
       Bytes().u8(29).u8(4 + 2 * 2).i32(0).i32(0).u8(7).u8(0).u24(31).wide(Codes(u"Ok")), 0,
       {{"Ok", "0.00000", "0.00000", "", "31"}}},
      {"compact, byte codes (encoding 10)",
       Bytes().u8(29).u8(5 + 5).i32(0).i32(0).u8(10).u24(12).u16(0x00C0).u8(0x41).u8(0x5C).u8(0xFF).u16(0x0021),
       0, {{"a\xC3\x81!", "0.00000", "0.00000", "", "12"}}},
      {"compact, byte codes: a literal reaching past the data ends the name",
       Bytes().u8(29).u8(5 + 3).i32(0).i32(0).u8(10).u24(1).u16(0x00C0).u8(0x42).u8(0xFF).u8(0x21), 0,
       {{"b", "0.00000", "0.00000", "", "1"}}},
      {"compact, a zero unit inside the name is dropped by cleaning, not an end",
       Bytes().u8(29).u8(5 + 5).i32(0).i32(0).u8(10).u24(3).u16(0x00C0).u8(0x21).u8(0xFF).u16(0).u8(0x22), 0,
       {{"AB", "0.00000", "0.00000", "", "3"}}},
      {"compact, unknown encoding gives no row",
       Bytes().u8(29).u8(3 + 2).i32(0).i32(0).u8(4).u24(1).wide(Codes(u"X")), 0, {}},
      {"safety cameras: type texts and speeds",
       Concat({CameraRecord(0x81, 100, 200, 11), CameraRecord(0x8C, 0, 0, 1), CameraRecord(0x90, 0, 0, 0),
               CameraRecord(0x83, 0, 0, 255)}),
       0,
       {{"C\xC3\xA1mara de Seguridad", "0.00100", "0.00200", "50", "Fijo"},
        {"C\xC3\xA1mara de Seguridad", "0.00000", "0.00000", "20", "Paso a nivel sin barreras"},
        {"C\xC3\xA1mara de Seguridad", "0.00000", "0.00000", "0", "Otros"},
        {"C\xC3\xA1mara de Seguridad", "0.00000", "0.00000", "140", "Sem\xC3\xA1" "foro"}}},
  };
}

INSTANTIATE_TEST_SUITE_P(RecordTypes, Ov2ReadTest, ::testing::ValuesIn(RecordCases()));

// Reading must stop at the first bad record with its message and keep the rows already made; for
// example, a type-101 record after a POI still leaves that POI.
std::vector<ReadCase> ErrorCases() {
  const int kUnknown = msg::kUnknownContent;
  const int kDamaged = msg::kDamagedContent;
  const int kMixed = msg::kIncompatibleStructures;
  // The row that CameraRecord(1, 0, 0, 12) reads as, used in the two mixed cases.
  const Row kCamera = {"C\xC3\xA1mara de Seguridad", "0.00000", "0.00000", "60", "Otros"};
  const Row kPoi = {"A", "0.00000", "0.00000", "", ""};
  // The sizes are checked against their minimums: a record header needs five bytes (type and
  // length), a skipper declares 20 against its own 21, a mark 20 against the 21 of the open test,
  // and a deleted record 0 against its 5-byte header.
  return {
      {"unknown type 4", Bytes().u8(4).u32(5), kUnknown, {}},
      {"unknown type 31", Bytes().u8(31).u32(5), kUnknown, {}},
      {"type above 100", Concat({SimpleRecord(0, 0, "A"), Bytes().u8(101).u32(5)}), kUnknown, {kPoi}},
      {"fewer than five bytes left", Concat({SimpleRecord(0, 0, "A"), Bytes().u8(2).u8(0)}), kDamaged, {kPoi}},
      {"length past the end", Bytes().u8(2).u32(100).i32(0).i32(0).str("A").u8(0), kDamaged, {}},
      {"skipper block past the end", Concat({Skipper(21 + 16 + 1, 0, 0, 0, 0), SimpleRecord(0, 0, "A")}),
       kDamaged, {}},
      {"skipper shorter than itself", Bytes().u8(1).u32(20).add(ByteVector(15, 0)), kDamaged, {}},
      {"simple record of 14 bytes", Bytes().u8(2).u32(14).i32(0).i32(0).u8(0), kDamaged, {}},
      {"compact record of 15 bytes", Bytes().u8(29).u8(4).i32(0).i32(0).u8(5).u8(1).u16(0x2141).u8(0),
       kDamaged, {}},
      {"mark record of 20 bytes", Bytes().u8(100).u32(20).add(ByteVector(15, 0)), kDamaged, {}},
      {"deleted record shorter than its header", Bytes().u8(0).u32(0).u8(0), kDamaged, {}},
      {"POI after a camera", Concat({CameraRecord(1, 0, 0, 12), SimpleRecord(0, 0, "A")}), kMixed, {kCamera}},
      {"camera after a POI", Concat({SimpleRecord(0, 0, "A"), CameraRecord(1, 0, 0, 12)}), kMixed, {kPoi}},
  };
}

// This derives from Ov2ReadTest only to give the message cases a suite of their own; the check is
// the same.
class Ov2ReadErrorTest : public Ov2ReadTest {};
TEST_P(Ov2ReadErrorTest, StopsWithMessage) {
  const ReadCase& c = GetParam();
  Document doc;
  EXPECT_EQ(OpenBytes(doc, c.bytes), c.error) << c.what;
  EXPECT_EQ(RowsOf(doc), c.rows) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Messages, Ov2ReadErrorTest, ::testing::ValuesIn(ErrorCases()));

TEST(Ov2Read, OpenKeepsMarkCompactFlagAndKind) {
  // A 21-byte type-100 record: type, length 21, then 16 bytes. Opening must keep it byte for byte
  // in mark_record.
  const ByteVector mark = Bytes().u8(100).u32(21).add(ByteVector(16, 7));
  Document doc;
  ASSERT_EQ(OpenBytes(doc, Concat({mark, kCompact2})), 0);
  EXPECT_EQ(ByteVector(doc.mark_record.begin(), doc.mark_record.end()), mark);
  EXPECT_TRUE(doc.compact_records);
  EXPECT_EQ(doc.kind, DocumentKind::Plain);

  // The same document is opened again. The reset in OpenBytes must clear the compact flag, and the
  // camera record must set the kind to Cameras.
  ASSERT_EQ(OpenBytes(doc, CameraRecord(0x81, 0, 0, 0)), 0);
  EXPECT_EQ(doc.kind, DocumentKind::Cameras);
  EXPECT_FALSE(doc.compact_records);
}

// The compact record in the middle sets compact_records. The simple record after it then reads
// with an empty comment, while the one before keeps "one".
TEST(Ov2Read, CompactFlagStopsCommentsOfLaterRecords) {
  Document doc;
  ASSERT_EQ(OpenBytes(doc, Concat({SimpleRecord(0, 0, "A", u"one"), kCompact2, SimpleRecord(0, 0, "B", u"two")})),
            0);
  auto rows = RowsOf(doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][4], "one");
  EXPECT_EQ(rows[2][4], "");
}

// The import must not take the file's mark or compact flag: mark_record keeps a zero first byte,
// and the compact row's record number is not written into its comment. Only the rows the import
// added end up selected.
TEST(Ov2Read, ImportSelectsRowsAndLeavesDocumentStateAlone) {
  Document doc;
  ASSERT_EQ(OpenBytes(doc, SimpleRecord(0, 0, "Old")), 0);
  const ByteVector mark = Bytes().u8(100).u32(21).add(ByteVector(16, 1));
  ASSERT_EQ(ImportBytes(doc, Concat({mark, kCompact2, SimpleRecord(0, 0, "New")})), 0);
  EXPECT_EQ(doc.mark_record[0], 0);
  EXPECT_FALSE(doc.compact_records);
  auto rows = RowsOf(doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][4], "");  // no record number on import
  EXPECT_FALSE(doc.table.IsSelected(0));
  EXPECT_TRUE(doc.table.IsSelected(1));
  EXPECT_TRUE(doc.table.IsSelected(2));
}

// A file of the other kind is refused with kIncompatibleStructures and adds no row; a file of the
// same kind appends its rows.
TEST(Ov2Read, ImportChecksKindAgainstRecords) {
  const int kMixed = msg::kIncompatibleStructures;
  Document plain;
  ASSERT_EQ(OpenBytes(plain, SimpleRecord(0, 0, "A")), 0);
  EXPECT_EQ(ImportBytes(plain, CameraRecord(0x81, 0, 0, 0)), kMixed);
  EXPECT_EQ(plain.table.RowCount(), 1);

  Document cameras;
  ASSERT_EQ(OpenBytes(cameras, CameraRecord(0x81, 0, 0, 0)), 0);
  EXPECT_EQ(ImportBytes(cameras, SimpleRecord(0, 0, "A")), kMixed);
  EXPECT_EQ(ImportBytes(cameras, CameraRecord(0x82, 0, 0, 0)), 0);
  EXPECT_EQ(cameras.table.RowCount(), 2);
}

TEST(Ov2Read, DuplicateNamesDroppedWhenCheckNameIsOn) {
  // No one to ask: every duplicate is kept, as the dialog's default answer does.
  Document doc;
  doc.display.check_name = true;
  const ByteVector file = Concat({SimpleRecord(0, 0, "A"), SimpleRecord(0, 0, "A"), SimpleRecord(0, 0, "B")});
  ASSERT_EQ(OpenBytes(doc, file), 0);
  EXPECT_EQ(doc.table.RowCount(), 3);

  // This prompter answers NoToAll to every question. With the file plus one more "A", both later
  // copies of "A" are dropped, leaving "A" and "B" and a count of two.
  class DropAll : public Prompter {
   public:
    Answer Show(int, std::u16string_view, Buttons, MessageIcon, Answer) override { return Answer::NoToAll; }
  } drop_all;
  ResetDocument(doc);
  // The state carries the prompter and counts the drops; the context must point to it before
  // ReadOv2 so that duplicates are asked about.
  DuplicateCheckState state;
  state.prompter = &drop_all;
  LoadContext ctx(doc, LoadMode::Open);
  ctx.duplicates = &state;
  ASSERT_EQ(ReadOv2(ctx, Concat({file, SimpleRecord(0, 0, "A")})), 0);
  EXPECT_EQ(doc.table.RowCount(), 2);
  EXPECT_EQ(state.dropped, 2);
}

// A name and comment of 300 characters each must come back as 255 of each.
TEST(Ov2Read, LongTextsAreCut) {
  const std::string name(300, 'n');
  const std::u16string comment(300, u'c');
  Document doc;
  ASSERT_EQ(OpenBytes(doc, SimpleRecord(0, 0, name, comment)), 0);
  auto rows = RowsOf(doc);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], std::string(255, 'n'));
  EXPECT_EQ(rows[0][4], std::string(255, 'c'));
}

// An open stores each row's cells in one step; an import sets them one by one
// through the journal. Both must give the same cells and tell the observer the same.
class EventLog : public TableObserver {
 public:
  // Each event is kept as text in arrival order, so the two logs compare as plain vectors.
  void RowInserted(int row) override { events.push_back("insert " + std::to_string(row)); }
  void CellChanged(int row, int column) override {
    events.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
  }
  void RedrawRow(int row) override { events.push_back("redraw " + std::to_string(row)); }
  std::vector<std::string> events;
};

// The seven records include a phone, spaces to clean, a longitude of 100000000 and a latitude of
// 900000000 past their ranges, a wide name, and a name of spaces that gives no row, hence six
// rows.
TEST(Ov2Read, OpenInOneStepMatchesCellByCell) {
  const ByteVector file = Concat({SimpleRecord(123456, -98765, "Bar>+34 91 123"),
                                  SimpleRecord(1, 2, " Plain  name ", u"note"),
                                  SimpleRecord(100000000, 5, "Far away>abc"),
                                  SimpleRecord(-5, 900000000, "No latitude>"),
                                  WideRecord(-1800000, 4500000, u"Caf\u00e9 \u0416>12 34"),
                                  SimpleRecord(0, 0, "  "),
                                  SimpleRecord(7, 8, "A>#1*2")});
  struct Display {
    bool dms, compass;
  };
  // Three display settings times two kinds make six runs. The open replays the journal and reads
  // directly, while the import goes through ImportBytes with NewStep into a document that was not
  // reset.
  for (const Display d : {Display{false, false}, Display{true, false}, Display{false, true}}) {
    for (const DocumentKind kind : {DocumentKind::Plain, DocumentKind::Phonebook}) {
      SCOPED_TRACE(std::to_string(d.dms) + std::to_string(d.compass) + " kind " + std::to_string(int(kind)));
      EventLog open_log, import_log;
      Document opened, imported;
      for (Document* doc : {&opened, &imported}) {
        doc->display.dms_format = d.dms;
        doc->display.compass_direction = d.compass;
      }
      opened.listeners.Add(&open_log);
      ResetDocument(opened);
      opened.kind = kind;
      opened.journal.SetState(JournalState::Replaying);
      LoadContext open_ctx(opened, LoadMode::Open);
      ASSERT_EQ(ReadOv2(open_ctx, file), 0);

      imported.listeners.Add(&import_log);
      imported.kind = kind;
      imported.journal.SetState(JournalState::NewStep);
      ASSERT_EQ(ImportBytes(imported, file), 0);

      EXPECT_EQ(RowsOf(opened), RowsOf(imported));
      EXPECT_EQ(RowsOf(opened).size(), 6u);
      EXPECT_EQ(open_log.events, import_log.events);
    }
  }
}

}  // namespace
}  // namespace quill::ov2_test
