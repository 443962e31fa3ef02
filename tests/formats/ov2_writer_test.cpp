// Writing .ov2 files: marks, the plain and optimised layouts, the record writers,
// and the round trip through the reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "core/string_ids.h"
#include "formats/ov2_mark.h"
#include "formats/tomtom_code.h"
#include "ov2_test_support.h"

namespace quill::ov2_test {
namespace {

// Turns an integer in 1e-5 degrees into the five-decimal text a coordinate cell holds: 4025000
// gives "40.25000".
std::u16string E5Text(std::int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(v) / 100000);
  return ToU16(buf);
}

// Reads a little-endian signed 32-bit value at byte offset at. The top byte is widened to uint32
// before shifting by 24, so the shift stays in range.
std::int32_t Le32At(const ByteVector& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// The single record AppendSimpleRecord gives for one row, using that row's coordinates in 1e-5
// degrees.
ByteVector SimpleRecordOf(Document& doc, int row) {
  ByteVector r;
  AppendSimpleRecord(doc, row, CoordinateCellE5(doc, row, Axis::Lng), CoordinateCellE5(doc, row, Axis::Lat), r);
  return r;
}

// An export writes only selected rows. The one row here sits inside a single skipper: its length
// of 21 + 18 covers itself and the 18-byte "Only" record, and its bounds lie one unit beyond the
// point on every side.
TEST(Ov2Write, OneExportedRowGetsTopSkipperAroundIt) {
  Document doc;
  AddRow(doc, u"Skip", u"1.00000", u"2.00000");
  int row = AddRow(doc, u"Only", u"-3.50000", u"40.25000");
  doc.table.SetSelected(row, true);
  ByteVector file = WriteBytes(doc, true, false, LoadMode::Export);
  EXPECT_EQ(file, Concat({Skipper(21 + 18, -350000 + 1, 4025000 + 1, -350000 - 1, 4025000 - 1),
                          SimpleRecord(-350000, 4025000, "Only")}));
}

// All three points fall in the 5000-unit square from 100000. A square of three or more rows gets
// its own skipper, and because that skipper covers the whole file the top skipper is left out, as
// ReferenceLayout shows.
TEST(Ov2Write, ThreeRowsInOneSquareAreOneCellBlock) {
  Document doc;
  AddRow(doc, u"A", u"1.00000", u"1.00000");
  AddRow(doc, u"B", u"1.04999", u"1.01000");
  AddRow(doc, u"C", u"1.02000", u"1.04999");
  ByteVector file = WriteBytes(doc, true);
  EXPECT_EQ(file, Concat({Skipper(21 + 3 * 15, 104999 + 1, 104999 + 1, 100000 - 1, 100000 - 1),
                          SimpleRecord(100000, 100000, "A"), SimpleRecord(104999, 101000, "B"),
                          SimpleRecord(102000, 104999, "C")}));
}

// 104000 and 106000 fall in neighbouring squares of one row each, near enough to group. A group of
// fewer than three squares and fewer than three rows is dissolved, so only the top skipper
// remains.
TEST(Ov2Write, SmallGroupOfNeighbouringSquaresIsDissolved) {
  Document doc;
  AddRow(doc, u"A", u"1.04000", u"1.00000");
  AddRow(doc, u"B", u"1.06000", u"1.00000");
  ByteVector file = WriteBytes(doc, true);
  EXPECT_EQ(file, Concat({Skipper(21 + 2 * 15, 106000 + 1, 100000 + 1, 104000 - 1, 100000 - 1),
                          SimpleRecord(104000, 100000, "A"), SimpleRecord(106000, 100000, "B")}));
}

TEST(Ov2Write, NegativePointsFallInTheSquareBelow) {
  // -0.025 lies in the square from -0.05; -0.03 and -0.049 join it: one block of three.
  Document doc;
  AddRow(doc, u"A", u"-0.02500", u"0.00000");
  AddRow(doc, u"B", u"-0.03000", u"0.00000");
  AddRow(doc, u"C", u"-0.04900", u"0.00000");
  ByteVector file = WriteBytes(doc, true);
  // The offsets are: type at 0, length at 1, east at 5, north at 9, west at 13. The length equals
  // the file size because the one skipper encloses everything.
  ASSERT_GE(file.size(), 21u);
  EXPECT_EQ(file[0], 1);
  EXPECT_EQ(Le32At(file, 1), static_cast<std::int32_t>(file.size()));
  EXPECT_EQ(Le32At(file, 5), -2500 + 1);   // east
  EXPECT_EQ(Le32At(file, 13), -4900 - 1);  // west
}

// One empty coordinate leaves the file without any skipper, and the empty latitude is written as
// INT32_MIN.
TEST(Ov2Write, EmptyCoordinateMakesThePlainLayout) {
  Document doc;
  AddRow(doc, u"A", u"1.00000", u"2.00000");
  AddRow(doc, u"B", u"1.00000", u"");
  ByteVector file = WriteBytes(doc, true);
  EXPECT_EQ(file, Concat({SimpleRecord(100000, 200000, "A"), SimpleRecord(100000, -2147483647 - 1, "B")}));
  EXPECT_EQ(WriteBytes(doc, true, false, LoadMode::Save, 2), file);  // each thread's records, in order
}

// With base_is_temporary set, the first row is not written.
TEST(Ov2Write, SaveLeavesOutTemporaryBaseRow) {
  Document doc;
  AddRow(doc, u"Base", u"1.00000", u"2.00000");
  AddRow(doc, u"Kept", u"1.00000", u"2.00000");
  doc.base_is_temporary = true;
  EXPECT_EQ(WriteBytes(doc, false), SimpleRecord(100000, 200000, "Kept"));
}

// The texts a simple record carries: the name, '>' and the phone, cut to their
// limits; one space when there is neither; the comment in two bytes a character.
TEST(Ov2Write, SimpleRecordText) {
  // The long name is cut to 255 characters, the 25-digit phone to 18 and the comment to 255.
  const std::u16string long_name(300, u'n'), long_phone(25, u'7'), long_comment(300, u'c');
  struct Case {
    std::u16string name, phone, comment;
    std::string text;
    std::u16string record_comment;
  } cases[] = {
      {u"Bar", u"", u"", "Bar", u""},
      {u"", u"", u"", " ", u""},
      {u"", u"91", u"", ">91", u""},
      {u"Caf\u00E9", u"12", u"nota \u00FA", "Caf\xE9>12", u"nota \u00FA"},
      {long_name, long_phone, long_comment, std::string(255, 'n') + ">" + std::string(18, '7'), std::u16string(255, u'c')},
  };
  for (const Case& c : cases) {
    Document doc;
    const int row = AddRow(doc, u"x", u"1.00000", u"2.00000");
    doc.table.SetCell(row, kColName, c.name);
    doc.table.SetCell(row, kColPhone, c.phone);
    doc.table.SetCell(row, kColComment, c.comment);
    EXPECT_EQ(SimpleRecordOf(doc, row), SimpleRecord(100000, 200000, c.text, c.record_comment)) << c.text;
  }
}

// "Café" fits in single bytes. The Chinese character makes the name and phone wide: after ">>"
// come four units through CharToTomTomCode, then a single zero byte and the comment as plain
// UTF-16, so the length is 14 + 2 + 8 + 2.
TEST(Ov2Write, NamesBelowU0100AreSingleByteOthersWide) {
  Document doc;
  int latin = AddRow(doc, u"Caf\u00E9", u"0.00000", u"0.00000", u"12");
  int wide = AddRow(doc, u"\u4E2D", u"0.00000", u"0.00000", u"34", u"c");
  EXPECT_EQ(SimpleRecordOf(doc, latin), SimpleRecord(0, 0, "Caf\xE9>12"));
  EXPECT_EQ(SimpleRecordOf(doc, wide), Bytes()
                                           .u8(2)
                                           .u32(14 + 2 + 2 * 4 + 2)
                                           .i32(0)
                                           .i32(0)
                                           .str(">>")
                                           .u16(CharToTomTomCode(u'\u4E2D'))
                                           .u16(CharToTomTomCode(u'>'))
                                           .u16(CharToTomTomCode(u'3'))
                                           .u16(CharToTomTomCode(u'4'))
                                           .u8(0)
                                           .u16('c')
                                           .bytes());
}

// Each case maps the speed and type cells to the record's two code bytes. "fijo" in lower case
// gets the same code as an empty type, while "Fijo" gets 0x81.
TEST(Ov2Write, CameraRecordsCarryTypeAndSpeedCodes) {
  Document doc;
  doc.kind = DocumentKind::Cameras;
  struct {
    const char16_t* speed;
    const char16_t* type;
    std::uint8_t speed_code, type_code;
  } cases[] = {{u"", u"", 12, 0x86},          {u"55", u"Fijo", 11, 0x81},
               {u"200", u"Mobile 2", 28, 0x87}, {u"0", u"Paso a nivel sin barreras", 0, 0x8C},
               {u"5", u"fijo", 4, 0x86}};
  for (const auto& c : cases) {
    ResetDocument(doc);
    doc.kind = DocumentKind::Cameras;
    int row = AddRow(doc, u"C\u00E1mara de Seguridad", u"1.00000", u"2.00000", c.speed, c.type);
    ByteVector r;
    // The returned size is the 11 bytes appended.
    EXPECT_EQ(AppendCameraRecord(doc, row, 100000, 200000, r), 11u);
    EXPECT_EQ(r, Bytes().u8(30).u8(c.type_code).i32(100000).i32(200000).u8(c.speed_code).bytes())
        << Utf16ToUtf8(c.speed) << " " << Utf16ToUtf8(c.type);
  }
}

// A camera document with no rows still writes the default camera mark, and nothing else.
TEST(Ov2Write, CameraFileAlwaysStartsWithMark) {
  Document doc;
  doc.kind = DocumentKind::Cameras;
  const MarkRecord standard = DefaultCameraMark();
  EXPECT_EQ(WriteBytes(doc, true), ByteVector(standard.begin(), standard.end()));

  // An opened camera file's own valid mark is kept byte for byte.
  MarkRecord own = DefaultCameraMark();
  own[5] = 0x57;
  own[16] = 0xB2;  // same sum, 135
  ASSERT_TRUE(IsCameraMark(own));
  doc.mark_record = own;
  AddRow(doc, u"C\u00E1mara de Seguridad", u"1.00000", u"2.00000", u"50", u"Fijo");
  ByteVector file = WriteBytes(doc, false);
  EXPECT_EQ(ByteVector(file.begin(), file.begin() + 21), ByteVector(own.begin(), own.end()));
  EXPECT_EQ(ByteVector(file.begin() + 21, file.end()), Bytes().u8(30).u8(0x81).i32(100000).i32(200000).u8(10).bytes());
}

TEST(Ov2Write, ProgramMarkIsMadeOnceAndRepeated) {
  Document doc;
  AddRow(doc, u"A", u"1.00000", u"2.00000");
  EXPECT_EQ(WriteBytes(doc, false, false), SimpleRecord(100000, 200000, "A"));  // Signal Mark off: none
  ByteVector first = WriteBytes(doc, false, true);
  ByteVector second = WriteBytes(doc, false, true);
  // The first write stores a new mark in doc.mark_record and the second reuses it, so both files
  // are equal.
  EXPECT_EQ(first, second);
  ASSERT_TRUE(IsProgramMark(doc.mark_record));
  EXPECT_EQ(MarkSum(doc.mark_record), 391);
  EXPECT_EQ(ByteVector(first.begin(), first.begin() + 21), ByteVector(doc.mark_record.begin(), doc.mark_record.end()));

  // Every seed gives a valid mark.
  class FixedClock : public Clock {
   public:
    std::uint32_t tick = 0;
    std::uint32_t TickCountMs() override { return tick; }
    LocalTime Now() override { return {}; }
  } clock;
  // The test uses 200 clock ticks as seeds. Each mark made must be of Program kind, with bytes 5
  // to 8 all nonzero.
  for (clock.tick = 0; clock.tick < 200; ++clock.tick) {
    MarkRecord mark = MakeProgramMark(clock, SystemRandom());
    EXPECT_EQ(KindOfMark(mark), MarkKind::Program);
    for (int i = 5; i < 9; ++i) EXPECT_NE(mark[i], 0);
  }
}

TEST(Ov2Write, EmptyTableWritesOnlyTheMark) {
  Document doc;
  // With no rows and no mark the file is empty. With signal_mark it is the 21-byte mark alone, and
  // that mark is stored in the document.
  EXPECT_TRUE(WriteBytes(doc, true).empty());
  ByteVector with_mark = WriteBytes(doc, true, true);
  EXPECT_EQ(with_mark.size(), 21u);
  EXPECT_EQ(KindOfMark(doc.mark_record), MarkKind::Program);
}

TEST(Ov2Write, FailedWriteGivesMessage) {
  // Every Write on this output fails. Both layouts, and even a write of only the mark, must report
  // kWriteFailed.
  class FullDisk : public OutputFile {
   public:
    bool Write(const void*, std::size_t) override { return false; }
  } full;
  Document doc;
  AddRow(doc, u"A", u"1.00000", u"2.00000");
  for (bool optimise : {false, true}) {
    Ov2WriteOptions options;
    options.optimise_poi = optimise;
    EXPECT_EQ(WriteOv2(doc, LoadMode::Save, full, options), msg::kWriteFailed);
  }
  Document empty;
  Ov2WriteOptions mark;
  mark.signal_mark = true;
  EXPECT_EQ(WriteOv2(empty, LoadMode::Save, full, mark), msg::kWriteFailed);
}

// Every record writer's output reads back as the rows it came from.
TEST(Ov2Write, RecordWritersRoundTrip) {
  struct Case {
    const char* what;
    DocumentKind kind;
    bool compact;
    std::vector<Row> rows;
  } cases[] = {
      {"simple records",
       DocumentKind::Plain,
       false,
       {{"Caf\xC3\xA9 Sol", "-3.70379", "40.41678", "+34 91 555 0000", "con terraza"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC", "139.69171", "35.68950", "81", "\xD0\x9C\xD0\xB8\xD1\x80"},
        {"X", "0.00000", "-90.00000", "", ""},
        {"No coords", "", "", "", "c"}}},
      {"compact records",
       DocumentKind::Plain,
       true,
       {{"Gasolinera", "2.00000", "41.00000", "93", "120"},
        {"\xC3\x89", "2.00000", "41.00000", "", ""},
        {"Z", "2.00000", "41.00000", "", "7"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "-180.00000", "90.00000", "12", ""}}},
      {"camera records",
       DocumentKind::Cameras,
       false,
       {{"C\xC3\xA1mara de Seguridad", "1.00000", "2.00000", "50", "Fijo"},
        {"C\xC3\xA1mara de Seguridad", "-1.00000", "-2.00000", "0", "Otros"},
        {"C\xC3\xA1mara de Seguridad", "", "", "140", "Compruebe la velocidad media (Fin)"}}},
  };
  // Each case is written in both layouts and opened again. The kind and compact flag must also
  // come back, which the reader sets from the records it meets.
  for (const Case& c : cases) {
    for (bool optimise : {false, true}) {
      Document doc;
      doc.kind = c.kind;
      doc.compact_records = c.compact;
      for (const Row& r : c.rows) {
        AddRow(doc, Utf8ToUtf16(r[0]), Utf8ToUtf16(r[1]), Utf8ToUtf16(r[2]), Utf8ToUtf16(r[3]), Utf8ToUtf16(r[4]));
      }
      ByteVector file = WriteBytes(doc, optimise);
      Document back;
      ASSERT_EQ(OpenBytes(back, file), 0) << c.what;
      EXPECT_EQ(RowsOf(back), c.rows) << c.what << (optimise ? " optimised" : " plain");
      EXPECT_EQ(back.kind, c.kind);
      EXPECT_EQ(back.compact_records, c.compact);
    }
  }
}

// A 200-character name in a compact record must read back as 126 characters.
TEST(Ov2Write, CompactTextIsCutAt126Characters) {
  Document doc;
  doc.compact_records = true;
  AddRow(doc, std::u16string(200, u'n'), u"0.00000", u"0.00000", u"", u"");
  Document back;
  ASSERT_EQ(OpenBytes(back, WriteBytes(doc, false)), 0);
  EXPECT_EQ(RowsOf(back)[0][0], std::string(126, 'n'));
}

// Each case runs with a split from one row and from 1000 rows, in both layouts. changed starts at
// 99 so the test can see that the writer set it; it counts the rows whose name lost characters,
// two in the simple case.
TEST(Ov2Write, NamesKeepEveryCharacterTheRecordCanCarryAndNoOtherTakesItsPlace) {
  struct Case {
    const char* what;
    bool compact;
    std::vector<Row> rows, back;
    std::size_t changed;
  } cases[] = {
      // Simple records have only the device code: what it cannot carry becomes '?'.
      {"simple records",
       false,
       {{"Caf\xC3\xA9 \xF0\x9F\x98\x80 Pizza", "2.00000", "41.00000", "", "12"},
        {"\xEC\x84\x9C\xEC\x9A\xB8 \xED\x83\x80\xEC\x9B\x8C", "2.00000", "41.00000", "91", "12"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC", "2.00000", "41.00000", "", "12"}},
       {{"Caf\xC3\xA9 ? Pizza", "2.00000", "41.00000", "", "12"},
        {"?? ??", "2.00000", "41.00000", "91", "12"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC", "2.00000", "41.00000", "", "12"}},
       2},
      // Compact records have a form that stores the units as they are.
      {"compact records",
       true,
       {{"Caf\xC3\xA9 \xF0\x9F\x98\x80 Pizza", "2.00000", "41.00000", "", "12"},
        {"\xEC\x84\x9C\xEC\x9A\xB8 \xED\x83\x80\xEC\x9B\x8C", "2.00000", "41.00000", "91", "12"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC", "2.00000", "41.00000", "", "12"}},
       {},
       0},
  };
  for (const Case& c : cases) {
    for (std::size_t split_from : {std::size_t{1}, std::size_t{1000}}) {
      for (bool optimise : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (optimise ? " optimised" : " plain") + (split_from == 1 ? " split" : ""));
        Document doc;
        doc.compact_records = c.compact;
        for (const Row& r : c.rows) {
          AddRow(doc, Utf8ToUtf16(r[0]), Utf8ToUtf16(r[1]), Utf8ToUtf16(r[2]), Utf8ToUtf16(r[3]), Utf8ToUtf16(r[4]));
        }
        std::size_t changed = 99;
        ByteVector file = WriteBytes(doc, optimise, false, LoadMode::Save, split_from, &changed);
        Document back;
        ASSERT_EQ(OpenBytes(back, file), 0);
        EXPECT_EQ(RowsOf(back), c.back.empty() ? c.rows : c.back);
        EXPECT_EQ(changed, c.changed);
      }
    }
  }
}

TEST(Ov2Write, LongCompactTextOfOtherUnitsIsCutBetweenCharacters) {
  std::u16string faces;
  // 70 faces are 140 UTF-16 units, because each one is a surrogate pair.
  for (int i = 0; i < 70; ++i) faces += u"\U0001F600";
  Document doc;
  doc.compact_records = true;
  AddRow(doc, faces, u"0.00000", u"0.00000", u"", u"5");
  Document back;
  ASSERT_EQ(OpenBytes(back, WriteBytes(doc, false)), 0);
  const std::u16string name = back.table.GetCell(0, kColName);
  // Each face takes four bytes of the record's 250: 62 whole ones fit.
  EXPECT_EQ(name, faces.substr(0, 124));
}

// The layout as its rules read, with the linear searches they describe. The writer
// must give the same bytes.
ByteVector ReferenceLayout(Document& doc) {
  // The default box is the inverse of the world, so the first Grow yields exactly the box of what
  // is added.
  struct Box {
    std::int64_t e = -18000000, n = -9000000, w = 18000000, s = 9000000;
    void Grow(const Box& b) {
      e = std::max(e, b.e), n = std::max(n, b.n), w = std::min(w, b.w), s = std::min(s, b.s);
    }
  };
  // A 5000-unit square, its rows in table order, and the box around them.
  struct Cell {
    std::int64_t cx, cy;
    Box box;
    std::vector<int> rows;
    bool grouped = false;
  };
  struct Group {
    Box box;
    std::vector<int> cells;
  };
  std::vector<Cell> cells;
  for (int row = 0; row < doc.table.RowCount(); ++row) {
    const std::int64_t x = CoordinateCellE5(doc, row, Axis::Lng), y = CoordinateCellE5(doc, row, Axis::Lat);
    Cell* found = nullptr;
    // The search for the point's square is linear, in the order the squares were first created.
    for (Cell& c : cells) {
      if (c.cx <= x && x < c.cx + 5000 && c.cy <= y && y < c.cy + 5000) {
        found = &c;
        break;
      }
    }
    if (!found) {
      // The origin rounds down toward minus infinity: -2500 gives -((2500 + 4999) / 5000) * 5000 =
      // -5000, and 7000 gives 5000.
      auto origin = [](std::int64_t v) { return v >= 0 ? v / 5000 * 5000 : -((-v + 4999) / 5000) * 5000; };
      cells.push_back(Cell{origin(x), origin(y), Box{}, {}, false});
      found = &cells.back();
    }
    found->box.Grow(Box{x, y, x, y});
    found->rows.push_back(row);
  }
  // Each cell box is widened by one unit on every side, matching the skipper bounds the tests
  // expect.
  for (Cell& c : cells) c.box = Box{c.box.e + 1, c.box.n + 1, c.box.w - 1, c.box.s - 1};
  // Two boxes are near when, each widened by 10000 on all sides, they share an area of positive
  // width and height.
  auto overlap = [](const Box& a, const Box& b) {
    const std::int64_t w = std::min(a.e + 10000, b.e + 10000) - std::max(a.w - 10000, b.w - 10000);
    const std::int64_t h = std::min(a.n + 10000, b.n + 10000) - std::max(a.s - 10000, b.s - 10000);
    return w > 0 && h > 0;
  };
  std::vector<Group> groups;
  // Each ungrouped cell j gathers every later ungrouped cell near its own box, not near the
  // growing group box. j is marked only once it finds a partner, and the last cell never starts a
  // group.
  for (std::size_t j = 0; j + 1 < cells.size(); ++j) {
    if (cells[j].grouped) continue;
    Group* g = nullptr;
    for (std::size_t k = j + 1; k < cells.size(); ++k) {
      if (cells[k].grouped || !overlap(cells[j].box, cells[k].box)) continue;
      if (!g) {
        groups.push_back(Group{cells[j].box, {static_cast<int>(j)}});
        g = &groups.back();
        cells[j].grouped = true;
      }
      g->cells.push_back(static_cast<int>(k));
      cells[k].grouped = true;
      g->box.Grow(cells[k].box);
    }
  }
  // The first 21 bytes are held for the top skipper, which is filled in at the end.
  ByteVector out(21);
  auto skipper = [&](std::size_t at, std::size_t length, const Box& b) {
    ByteVector s = Skipper(static_cast<std::uint32_t>(length), static_cast<std::int32_t>(b.e),
                           static_cast<std::int32_t>(b.n), static_cast<std::int32_t>(b.w),
                           static_cast<std::int32_t>(b.s));
    std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  };
  // A cell of three or more rows gets its own skipper ahead of its records. The lambda returns the
  // number of bytes the cell added.
  auto cell_block = [&](const Cell& c) {
    const std::size_t at = out.size();
    if (c.rows.size() >= 3) out.resize(at + 21);
    for (int row : c.rows) AppendSimpleRecord(doc, row, CoordinateCellE5(doc, row, Axis::Lng),
                                              CoordinateCellE5(doc, row, Axis::Lat), out);
    if (c.rows.size() >= 3) skipper(at, out.size() - at, c.box);
    return out.size() - at;
  };
  Box top;
  std::size_t top_length = 21;
  for (Group& g : groups) {
    std::size_t rows = 0;
    for (int c : g.cells) rows += cells[c].rows.size();
    // A group of fewer than three cells that also has fewer than three rows is dissolved. Its
    // cells are released and later written one by one, after all the groups.
    if (g.cells.size() < 3 && rows < 3) {
      for (int c : g.cells) cells[c].grouped = false;
      continue;
    }
    const std::size_t at = out.size();
    out.resize(at + 21);
    for (int c : g.cells) cell_block(cells[c]);
    skipper(at, out.size() - at, g.box);
    top_length += out.size() - at;
    top.Grow(g.box);
  }
  // Ungrouped cells come last, in the order their squares were first seen.
  for (Cell& c : cells) {
    if (c.grouped) continue;
    top_length += cell_block(c);
    top.Grow(c.box);
  }
  skipper(0, top_length, top);
  // The top skipper is dropped when the first record under it is a skipper whose length plus 21
  // equals the top length, so that one skipper already covers everything. In ThreeRows the top
  // length is 87 and the inner skipper's length is 66, so the top skipper goes. In OneExportedRow
  // the 39 bytes are under 43, so it stays.
  if (out.size() > 42 && out[21] == 1 && static_cast<std::size_t>(Le32At(out, 22)) + 21 == top_length) {
    out.erase(out.begin(), out.begin() + 21);
  }
  return out;
}

TEST(Ov2Write, OptimisedLayoutMatchesItsRulesOnRandomFiles) {
  struct Spread {
    const char* what;
    std::int64_t centre_x, centre_y, radius;
    int rows;
    bool outside_world;
  } spreads[] = {
      {"one town", 200000, 4100000, 30000, 300, false},
      {"a region", -370000, 4040000, 400000, 400, false},
      {"the world", 0, 0, 8900000, 200, false},
      {"points outside the world too", 0, 0, 8900000, 150, true},
      {"a few points", 100000, 100000, 15000, 5, false},
      {"around zero, and far outside", 0, 0, 30000, 120, true},
  };
  for (const Spread& sp : spreads) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      std::mt19937 rng(seed);
      std::uniform_int_distribution<std::int64_t> d(-sp.radius, sp.radius);
      Document doc;
      for (int i = 0; i < sp.rows; ++i) {
        std::int64_t x = sp.centre_x + d(rng), y = sp.centre_y + d(rng);
        // Some rows share a spot, as POIs of one building do.
        if (i > 0 && rng() % 5 == 0) {
          // The coordinates are copied from the previous row's cells, so both rows share a spot.
          x = CoordinateCellE5(doc, i - 1, Axis::Lng);
          y = CoordinateCellE5(doc, i - 1, Axis::Lat);
        }
        // This puts a longitude 500 to 510 degrees east or west, outside the world.
        if (sp.outside_world && rng() % 10 == 0) x = (rng() % 2 ? 1 : -1) * static_cast<std::int64_t>(50000000 + rng() % 1000000);
        AddRow(doc, u"P" + IntToU16(i), E5Text(x), E5Text(y));
      }
      const ByteVector expected = ReferenceLayout(doc);
      EXPECT_EQ(WriteBytes(doc, true), expected) << sp.what << " seed " << seed;
      // Encoded on two threads, the bytes are the same.
      EXPECT_EQ(WriteBytes(doc, true, false, LoadMode::Save, 2), expected) << sp.what << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace quill::ov2_test

namespace quill::ov2_test {
namespace {

class BarRecorder : public StatusSink {
 public:
  // Only the progress percentages are kept, in order.
  std::vector<int> bars;
  void ShowStatusText(std::u16string_view) override {}
  void ShowProgressBar(int percent) override { bars.push_back(percent); }
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  bool PumpMessages(bool) override { return false; }
};

// A hundred equal records: every record moves the bar by one.
TEST(Ov2Progress, ReportedAfterEveryRecordAndRow) {
  std::vector<int> one_to_hundred;
  for (int i = 1; i <= 100; ++i) one_to_hundred.push_back(i);
  ByteVector file;
  for (int i = 0; i < 100; ++i) {
    // The names "P100" to "P199" are all four characters, so every record is 18 bytes and each one
    // is exactly one percent of the file.
    ByteVector r = SimpleRecord(i, i, "P" + std::to_string(100 + i));
    file.insert(file.end(), r.begin(), r.end());
  }
  Document doc;
  BarRecorder read_bars;
  Progress read_progress(&read_bars);
  LoadContext ctx(doc, LoadMode::Open);
  ctx.progress = &read_progress;
  ASSERT_EQ(ReadOv2(ctx, file), 0);
  EXPECT_EQ(read_bars.bars, one_to_hundred);

  // Writing the same hundred rows must move the bar by one per row in both layouts.
  for (bool optimise : {false, true}) {
    BarRecorder write_bars;
    Progress write_progress(&write_bars);
    MemoryOutputFile out;
    Ov2WriteOptions options;
    options.optimise_poi = optimise;
    options.progress = &write_progress;
    ASSERT_EQ(WriteOv2(doc, LoadMode::Save, out, options), 0);
    EXPECT_EQ(write_bars.bars, one_to_hundred);
  }
}

}  // namespace
}  // namespace quill::ov2_test
