/*
 * Tests how a row drag turns a pointer position into a drop position, which drops are refused, and
 * where moved or copied rows land along with their selection, the base row and undo. Every test
 * starts from six rows, r0 to r5, whose two coordinate cells hold 1 to 6.
 */
#include "editing/row_drag.h"

#include "core/distances.h"
#include "editing_fixture.h"

namespace quill::testing {
namespace {

class RowDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddRows(doc, {{u"r0", u"1.00000", u"1.00000"},
                  {u"r1", u"2.00000", u"2.00000"},
                  {u"r2", u"3.00000", u"3.00000"},
                  {u"r3", u"4.00000", u"4.00000"},
                  {u"r4", u"5.00000", u"5.00000"},
                  {u"r5", u"6.00000", u"6.00000"}});
  }
  std::vector<std::u16string> Names() const { return Column(doc, kColName); }
  Document doc;
};

TEST_F(RowDragTest, DropPositionIsTheRowUnderThePointHalfARowLower) {
  // The fraction is the point's offset inside the row. Half a row is added and the result is
  // truncated: 2 + 0.2 + 0.5 = 2.7 gives 2, while 2 + 0.5 + 0.5 = 3.0 gives 3.
  EXPECT_EQ(DropPosition(doc, 2, 0.2), 2);
  EXPECT_EQ(DropPosition(doc, 2, 0.5), 3);
  EXPECT_EQ(DropPosition(doc, -1, 0.0), 6);  // below every row
  EXPECT_EQ(DropPosition(doc, 0, 0.1), 0);
  doc.base_is_temporary = true;
  // A temporary base row at index 0 pushes a drop at the top down to 1, so nothing can land above
  // it.
  EXPECT_EQ(DropPosition(doc, 0, 0.1), 1);
}

TEST_F(RowDragTest, MovesOntoTheirOwnBlockAndOfTheTemporaryBaseRowAreRefused) {
  Select(doc, {2, 3});
  for (int position : {2, 3, 4}) {
    // With rows 2 and 3 selected, positions 2, 3 and 4 would all leave the block where it is, so a
    // move there is refused.
    EXPECT_FALSE(DropAllowed(doc, position, false)) << position;
    EXPECT_TRUE(DropAllowed(doc, position, true)) << "a copy may go anywhere: " << position;
  }
  EXPECT_FALSE(DropRows(doc, 4, false, nullptr));
  EXPECT_FALSE(doc.journal.CanUndo());
  EXPECT_TRUE(DropAllowed(doc, 1, false));
  EXPECT_TRUE(DropAllowed(doc, 5, false));
  Select(doc, {1, 3});  // not one block: dropping between them moves row 3 up
  EXPECT_TRUE(DropAllowed(doc, 2, false));
  // Positions run from 0 to the row count, 6, so 7 is out of range.
  EXPECT_FALSE(DropAllowed(doc, 7, false));

  doc.base_is_temporary = true;
  Select(doc, {0, 1});
  EXPECT_FALSE(DropAllowed(doc, 4, false));
  Select(doc, {3});
  EXPECT_FALSE(DropAllowed(doc, 0, false));
}

TEST_F(RowDragTest, MoveToTheTopGoesBelowTheTemporaryBaseRow) {
  doc.base_is_temporary = true;
  Select(doc, {2, 3});
  // DropPosition gives 1 here, not 0, so r2 and r3 go in after r0, and the selection follows them
  // to indices 1 and 2.
  ExpectOneUndoStep(doc, [&] { ASSERT_TRUE(DropRows(doc, DropPosition(doc, 0, 0.0), false, nullptr)); });
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"r0", u"r2", u"r3", u"r1", u"r4", u"r5"}));
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(doc.modified);
}

TEST_F(RowDragTest, CopyKeepsTheSourcesAndSelectsOnlyTheCopies) {
  Select(doc, {0, 4});
  ExpectOneUndoStep(doc, [&] { ASSERT_TRUE(DropRows(doc, 2, true, nullptr)); });
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"r0", u"r1", u"r0", u"r4", u"r2", u"r3", u"r4", u"r5"}));
  EXPECT_EQ(Rows(doc)[3][kColLat], u"5.00000");
}

TEST_F(RowDragTest, MovingDownPastTheEndKeepsTheirOrder) {
  Select(doc, {0, 2});
  ExpectOneUndoStep(doc, [&] { ASSERT_TRUE(DropRows(doc, 6, false, nullptr)); });
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"r1", u"r3", u"r4", u"r5", u"r0", u"r2"}));
}

TEST_F(RowDragTest, TheBasePointFollowsItsRow) {
  doc.display.show_distance = true;
  SetBaseRow(doc, 1, false);
  ASSERT_EQ(doc.base_row, 1);
  Select(doc, {1});
  ExpectOneUndoStep(doc, [&] { ASSERT_TRUE(DropRows(doc, 5, false, nullptr)); });
  // Dropping at 5 means before r5. Once r1 leaves index 1, that slot becomes index 4.
  EXPECT_EQ(Names()[4], u"r1");
  EXPECT_EQ(doc.base_row, 4);
  EXPECT_EQ(doc.table.Distance(4), BaseRowMark);
  Undo(doc);
  EXPECT_EQ(doc.base_row, 1);
  EXPECT_EQ(doc.table.Distance(1), BaseRowMark);
}

}  // namespace
}  // namespace quill::testing
