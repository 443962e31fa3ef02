/*
 * Tests the sort commands and header-click sorting. It covers natural name order with a code-unit
 * tie break, where empty coordinates fall, the temporary base row staying first, a sort being one
 * undo step, and when a header click flips the direction or is ignored.
 */
#include "editing/sort_commands.h"

#include "editing/row_order_rules.h"
#include "editing_fixture.h"

namespace quill::testing {
namespace {

// Keeps each SortMarkChanged call as a (column, ascending) pair, so the order of the marks can be
// compared.
class SortObserver : public TableObserver {
 public:
  void SortMarkChanged(int column, bool ascending) override { marks.push_back({column, ascending}); }
  std::vector<std::pair<int, bool>> marks;
};

std::vector<std::u16string> Names(const Document& doc) { return Column(doc, kColName); }

TEST(SortCommandsTest, NamesSortNaturallyWithCodeUnitTieBreak) {
  Document doc;
  AddRows(doc, {{u"POI 10"}, {u"poi 2"}, {u"POI 2"}, {u"POI 1"}});
  SortByNameCommand(doc, true, nullptr);
  // Numbers compare by value, so 10 comes after 2. Keys that are otherwise equal fall back to code
  // units, and 'P' (0x50) sorts before 'p' (0x70).
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"POI 1", u"POI 2", u"poi 2", u"POI 10"}));
  SortByNameCommand(doc, false, nullptr);
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"POI 10", u"poi 2", u"POI 2", u"POI 1"}));
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(doc.current_column, kColName);
  EXPECT_FALSE(doc.sort_ascending);
}

TEST(SortCommandsTest, EmptyCoordinatesComeFirstAscendingAndLastDescending) {
  Document doc;
  AddRows(doc, {{u"a", u"3.00000"}, {u"b", u""}, {u"c", u"-1.50000"}, {u"d", u""}});
  SortCommand(doc, kColLng, true, nullptr);
  // An empty cell sorts below every number, so it comes first ascending and last descending.
  EXPECT_EQ(Column(doc, kColLng), (std::vector<std::u16string>{u"", u"", u"-1.50000", u"3.00000"}));
  SortCommand(doc, kColLng, false, nullptr);
  EXPECT_EQ(Column(doc, kColLng), (std::vector<std::u16string>{u"3.00000", u"-1.50000", u"", u""}));
}

TEST(SortCommandsTest, TemporaryBaseRowStaysFirstInBothDirections) {
  Document doc;
  AddRows(doc, {{u"zz base"}, {u"b"}, {u"a"}, {u"c"}});
  doc.base_is_temporary = true;
  for (bool ascending : {true, false}) {
    SortByNameCommand(doc, ascending, nullptr);
    EXPECT_EQ(Names(doc).front(), u"zz base");
  }
  // After the last pass, which is descending, the base row is still first and the other rows run
  // c, b, a.
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"zz base", u"c", u"b", u"a"}));
}

TEST(SortCommandsTest, UndoRestoresTheOrderOfEqualKeysExactly) {
  Document doc;
  // The fifth cells tell apart rows with equal names, so an undo that restored them in another
  // order would show.
  AddRows(doc, {{u"same", u"", u"", u"", u"3"},
                {u"other", u"", u"", u"", u"0"},
                {u"same", u"", u"", u"", u"1"},
                {u"same", u"", u"", u"", u"2"},
                {u"other", u"", u"", u"", u"4"}});
  ExpectOneUndoStep(doc, [&] { SortByNameCommand(doc, true, nullptr); });
  ExpectOneUndoStep(doc, [&] { SortByNameCommand(doc, false, nullptr); });
}

TEST(SortCommandsTest, HeaderClicksFlipTheCurrentColumnAndKeepTheDirectionOnOthers) {
  Document doc;
  SortObserver observer;
  doc.listeners.Add(&observer);
  AddRows(doc, {{u"a", u"", u"", u"2"}, {u"b", u"", u"", u"10"}, {u"c", u"", u"", u"1"}});
  ASSERT_TRUE(doc.sort_ascending);
  // The document starts ascending and phone is not the current column, so the first click keeps
  // ascending. The phone values sort by number, putting 2 before 10.
  ASSERT_TRUE(HeaderClickSort(doc, kColPhone, nullptr));  // another column: last direction
  EXPECT_EQ(Column(doc, kColPhone), (std::vector<std::u16string>{u"1", u"2", u"10"}));
  ASSERT_TRUE(HeaderClickSort(doc, kColPhone, nullptr));  // same column: the other way
  EXPECT_EQ(Column(doc, kColPhone), (std::vector<std::u16string>{u"10", u"2", u"1"}));
  ASSERT_TRUE(HeaderClickSort(doc, kColName, nullptr));   // keeps descending
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  EXPECT_EQ(observer.marks, (std::vector<std::pair<int, bool>>{
                                {kColPhone, true}, {kColPhone, false}, {kColName, false}}));
  doc.listeners.Remove(&observer);
}

TEST(SortCommandsTest, HeaderClicksAreIgnoredWithoutTwoRealRowsOrOnDistanceWithoutBase) {
  Document doc;
  AddRows(doc, {{u"base"}, {u"b"}});
  doc.base_is_temporary = true;
  // One of the two rows is a temporary base, which leaves fewer than two real rows to sort.
  EXPECT_FALSE(HeaderClickSort(doc, kColName, nullptr));
  EXPECT_FALSE(CanSortRows(doc));
  doc.base_is_temporary = false;
  EXPECT_TRUE(CanSortRows(doc));
  // With no base point set, the distance column cannot be sorted.
  EXPECT_FALSE(HeaderClickSort(doc, kColDistance, nullptr));
  EXPECT_FALSE(HeaderClickSort(doc, -1, nullptr));
  // None of the refused clicks left an undo step.
  EXPECT_FALSE(doc.journal.CanUndo());
  EXPECT_TRUE(HeaderClickSort(doc, kColName, nullptr));
}

}  // namespace
}  // namespace quill::testing
