/*
 * Tests CompareNatural and SortTable on a Document built with InsertPoiRow and SetPoiCell. The
 * cases cover name and longitude sorts both ways, the temporary base row held first, distance
 * marks, and the index map a recorded sort leaves in the journal.
 */
#include "core/sorting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/row_operations.h"
#include "core/text.h"

namespace quill {
namespace {

// Digit runs compare as numbers and letters compare without case, with accents next to their
// letter. Ties fall back to code units, so "Casa" comes before "casa".
TEST(CompareNaturalTest, Cases) {
  struct Case {
    std::u16string a, b;
    int expected;
  } cases[] = {
      {u"POI 2", u"POI 10", -1},     // digit runs as numbers
      {u"POI 10", u"POI 2", 1},
      {u"a", u"B", -1},              // case-insensitive
      {u"Casa", u"casa", -1},        // tie broken by code units
      {u"casa", u"Casa", 1},
      {u"x", u"x", 0},
      {u"Ávila", u"Burgos", -1},     // accents near their letter
      {u"nube", u"ñu", -1},
      {u"", u"a", -1},
      {u"file9b", u"file10a", -1},
  };
  for (const Case& c : cases) {
    const int r = CompareNatural(c.a, c.b);
    // Only the sign is compared, since the magnitude may vary.
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << Utf16ToUtf8(c.a) << " vs " << Utf16ToUtf8(c.b);
  }
}

class SortTest : public ::testing::Test {
 protected:
  // The longitude is set only when given, so other rows keep an empty cell.
  void Add(std::u16string_view name, std::u16string_view lng = u"") {
    const int row = InsertPoiRow(doc, kAppendRow, name, false);
    if (!lng.empty()) SetPoiCell(doc, row, kColLng, lng);
  }
  std::vector<std::u16string> Column(int column) const {
    std::vector<std::u16string> out;
    for (int i = 0; i < doc.table.RowCount(); ++i) out.push_back(doc.table.GetCell(i, column));
    return out;
  }
  // Replaying keeps setup inserts unrecorded, so the journal head afterwards is the sort itself.
  void SetUp() override { doc.journal.SetState(JournalState::Replaying); }
  Document doc;
};

TEST_F(SortTest, NamesInNaturalOrderBothWays) {
  for (auto n : {u"POI 10", u"poi 2", u"POI 2", u"Alfa", u"POI 1"}) Add(n);
  SortTable(doc, kColName, true, false);
  // The code-unit tie puts "POI 2" before "poi 2"; descending reverses everything, the tie
  // included.
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"Alfa", u"POI 1", u"POI 2", u"poi 2", u"POI 10"}));
  SortTable(doc, kColName, false, false);
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"POI 10", u"poi 2", u"POI 2", u"POI 1", u"Alfa"}));
  EXPECT_EQ(doc.current_column, kColName);
  EXPECT_FALSE(doc.sort_ascending);
}

TEST_F(SortTest, EmptyCoordinatesFirstAscendingLastDescending) {
  Add(u"e1");
  Add(u"w", u"-3.50000");
  Add(u"e2");
  Add(u"east", u"12.00000");
  Add(u"zero", u"0.00000");
  SortTable(doc, kColLng, true, false);
  // Empty cells come before every number when ascending and after them when descending, keeping
  // their own order both ways. Values compare as numbers: -3.5, 0, 12.
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"e1", u"e2", u"w", u"zero", u"east"}));
  SortTable(doc, kColLng, false, false);
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"east", u"zero", u"w", u"e1", u"e2"}));
}

TEST_F(SortTest, TemporaryBaseRowStaysFirst) {
  for (auto n : {u"zz base", u"c", u"a", u"b"}) Add(n);
  doc.base_is_temporary = true;
  SortTable(doc, kColName, true, false);
  // The first row stays put whichever way the rest are sorted.
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"zz base", u"a", u"b", u"c"}));
  SortTable(doc, kColName, false, false);
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"zz base", u"c", u"b", u"a"}));
}

TEST_F(SortTest, DistanceColumnPutsTheBaseMarkFirstAndUnknownLast) {
  // Ascending puts the base mark first and the unknown distance last. base_row follows its row to
  // index 0, and to 3 when descending.
  const std::int32_t distances[] = {500, DistanceUnknown, BaseRowMark, 20};
  for (int i = 0; i < 4; ++i) {
    Add(IntToU16(i));
    doc.table.SetDistance(i, distances[i]);
  }
  doc.base_row = 2;
  doc.display.adjacent_distances = false;
  SortTable(doc, kColDistance, true, false);
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"2", u"3", u"0", u"1"}));
  EXPECT_EQ(doc.base_row, 0);
  SortTable(doc, kColDistance, false, false);
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"1", u"0", u"3", u"2"}));
  EXPECT_EQ(doc.base_row, 3);
  doc.base_is_temporary = true;
  SortTable(doc, kColDistance, false, false);
  // With the temporary flag the base row goes first and the others stay descending.
  EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"2", u"1", u"0", u"3"}));
}

TEST_F(SortTest, RecordedSortMapsEveryOldIndexToItsNewOne) {
  for (auto n : {u"c", u"a", u"b"}) Add(n);
  SortTable(doc, kColName, true, true);
  const UndoNode* node = doc.journal.CurrentHead();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, UndoKind::SortRows);
  // The node's row holds the row count. The map gives each old index's new place: "c" from 0 to 2,
  // "a" from 1 to 0, "b" from 2 to 1.
  EXPECT_EQ(node->row, 3);
  EXPECT_EQ(node->sort_map, (std::vector<std::int64_t>{2, 0, 1}));
}

}  // namespace
}  // namespace quill
