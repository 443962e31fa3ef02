/*
 * Tests adding, inserting, deleting and moving rows, and the selection commands, on a five-row
 * document, with a cell editor that uses a queued prompter and a fixed clock. A row from
 * AddRowCommand or InsertRowCommand is only recorded once its name edit commits; abandoning the
 * edit removes the row and leaves nothing to undo. Other tests check how a temporary base row
 * limits these commands and how the base row's mark follows moved and inserted rows.
 */
#include "editing/row_commands.h"

#include "core/distances.h"
#include "editing/cell_edit_session.h"
#include "editing/selection_commands.h"
#include "editing_fixture.h"

namespace quill::testing {
namespace {

class RowCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddRows(doc, {{u"A", u"1.00000", u"2.00000", u"", u""},
                  {u"B", u"3.00000", u"4.00000", u"", u""},
                  {u"C", u"", u"", u"", u""},
                  {u"D", u"5.00000", u"6.00000", u"", u""},
                  {u"E", u"7.00000", u"8.00000", u"", u""}});
  }
  Document doc;
  QueuedPrompter prompter;
  FixedClock clock;
  // The editor holds the document, prompter and clock, so those members must be declared, and
  // therefore built, before it.
  CellEditSession editor{doc, prompter, clock};
};

TEST_F(RowCommandsTest, AddedRowCommittedByNameIsOneStepThatUndoRemoves) {
  const std::vector<Cells> before = Rows(doc);
  const int row = AddRowCommand(doc);
  ASSERT_EQ(row, 5);
  EXPECT_EQ(doc.current_column, kColName);
  ASSERT_TRUE(editor.BeginEdit(row));
  // The default name comes from the fixed clock, and the commit makes the add and the name a
  // single step at index 0.
  EXPECT_EQ(editor.text(), u"Nuevo POI 3/7 PM 3:05:09");
  ASSERT_EQ(editor.Commit(), EditResult::Closed);
  EXPECT_EQ(GetPoiCell(doc, 5, kColName), u"Nuevo POI 3/7 PM 3:05:09");
  EXPECT_TRUE(doc.modified);
  ASSERT_EQ(doc.journal.current_index(), 0);
  Undo(doc);
  EXPECT_EQ(Rows(doc), before);
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(doc.journal.CanUndo());
}

TEST_F(RowCommandsTest, AddedRowAbandonedLeavesNothingToUndo) {
  const std::vector<Cells> before = Rows(doc);
  ASSERT_TRUE(editor.BeginEdit(AddRowCommand(doc)));
  editor.Abandon();
  EXPECT_EQ(Rows(doc), before);
  EXPECT_FALSE(doc.journal.CanUndo());
  EXPECT_FALSE(doc.journal.HasParkedInsert());
  EXPECT_FALSE(doc.modified);
  // The edited position is selected again (now the last row).
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{4});
}

// Cameras get 60 and Fijo, phonebooks get a Defecto comment, and in every kind these defaults make
// no undo step.
TEST_F(RowCommandsTest, NewRowsOfCamerasAndPhonebooksGetTheirDefaults) {
  struct Case { DocumentKind kind; std::u16string phone, comment; };
  for (const Case& c : {Case{DocumentKind::Plain, u"", u""}, Case{DocumentKind::Cameras, u"60", u"Fijo"},
                        Case{DocumentKind::Phonebook, u"", u"Defecto"}}) {
    Document d;
    d.kind = c.kind;
    const int row = AddRowCommand(d);
    EXPECT_EQ(GetPoiCell(d, row, kColPhone), c.phone);
    EXPECT_EQ(GetPoiCell(d, row, kColComment), c.comment);
    EXPECT_FALSE(d.journal.CanUndo()) << "defaults are not changes of their own";
  }
}

TEST_F(RowCommandsTest, InsertGoesAtTheSelectionButNeverAboveTheTemporaryBaseRow) {
  Select(doc, {2});
  // The row is inserted at the selected row's index.
  EXPECT_EQ(InsertRowCommand(doc), 2);
  editor.Abandon();  // never opened: nothing happens
  Document d;
  AddRows(d, {{u"Base", u"1.00000", u"1.00000", u"", u""}, {u"X", u"", u"", u"", u""}});
  d.base_is_temporary = true;
  Select(d, {0});
  // Selecting the temporary base row moves the insert below it, to 1; with no selection nothing is
  // inserted and -1 comes back.
  EXPECT_EQ(InsertRowCommand(d), 1);
  Select(d, {});
  EXPECT_EQ(InsertRowCommand(d), -1);
}

TEST_F(RowCommandsTest, DeleteRemovesTheSelectedRowsInOneStep) {
  Select(doc, {1, 3});
  ExpectOneUndoStep(doc, [&] { DeleteRowsCommand(doc, nullptr); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"A", u"C", u"E"}));
  EXPECT_TRUE(doc.modified);
}

TEST_F(RowCommandsTest, DeletingTheLastRowsSelectsTheNewLastRow) {
  Select(doc, {2, 3, 4});
  DeleteRowsCommand(doc, nullptr);
  EXPECT_EQ(doc.table.RowCount(), 2);
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});
  // After the last three rows go, both the selection and the focus move to the new last row, 1.
  EXPECT_EQ(doc.table.FocusedRow(), 1);
}

TEST_F(RowCommandsTest, DeletingOnlyTheTemporaryBaseRowLeavesModifiedAlone) {
  doc.base_is_temporary = true;
  Select(doc, {0});
  DeleteRowsCommand(doc, nullptr);
  EXPECT_FALSE(doc.base_is_temporary);
  // Removing just the temporary base row clears its flag and asks for a title refresh, yet does
  // not mark the document modified.
  EXPECT_FALSE(doc.modified);
  EXPECT_TRUE(doc.title_refresh);
}

TEST_F(RowCommandsTest, MoveExchangesWithTheNeighbourAndUndoesExactly) {
  Select(doc, {2});
  // The row swaps with the one above, and the selection follows it to index 1.
  ExpectOneUndoStep(doc, [&] { MoveRowCommand(doc, -1, nullptr); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"A", u"C", u"B", u"D", u"E"}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});

  Select(doc, {4});
  const int steps = doc.journal.current_index();
  MoveRowCommand(doc, +1, nullptr);  // last row: not available
  EXPECT_EQ(doc.journal.current_index(), steps);
  doc.base_is_temporary = true;
  Select(doc, {1});
  MoveRowCommand(doc, -1, nullptr);  // would go above the temporary base row
  // Neither refused move records a step.
  EXPECT_EQ(doc.journal.current_index(), steps);
}

TEST_F(RowCommandsTest, TheBaseRowKeepsItsMarkWhenMovedAndWhenRowsAreAddedAboveIt) {
  doc.display.show_distance = true;
  SetBaseRow(doc, 3, false);
  ASSERT_EQ(doc.base_row, 3);
  Select(doc, {3});
  MoveRowCommand(doc, -1, nullptr);
  // The base row's index and its distance mark follow the row when it is moved up.
  EXPECT_EQ(doc.base_row, 2);
  EXPECT_EQ(doc.table.Distance(2), BaseRowMark);
  Select(doc, {0});
  ASSERT_TRUE(editor.BeginEdit(InsertRowCommand(doc)));
  // Inserting a row above it shifts the base row to 3 while the edit is open; abandoning the edit
  // shifts it back to 2.
  EXPECT_EQ(doc.base_row, 3);
  editor.Abandon();
  EXPECT_EQ(doc.base_row, 2);
  EXPECT_EQ(doc.table.Distance(2), BaseRowMark);
  EXPECT_EQ(GetPoiCell(doc, 2, kColName), u"D");
}

TEST_F(RowCommandsTest, SelectionCommandsChangeNoRowAndRecordNothing) {
  Select(doc, {1, 3});
  doc.table.SetFocused(3);
  InvertSelectionCommand(doc);
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{0, 2, 4}));
  // Inverting the selection also clears the focus, whereas select all keeps it.
  EXPECT_EQ(doc.table.FocusedRow(), -1);
  doc.table.SetFocused(2);
  SelectAllCommand(doc);
  EXPECT_EQ(doc.table.SelectedCount(), 5);
  EXPECT_EQ(doc.table.FocusedRow(), 2) << "select all keeps the focus";
  // A popup on a row that is already selected keeps the whole selection; on an unselected row it
  // selects only that row.
  SelectRowForPopup(doc, 4);  // already selected: the selection stays
  EXPECT_EQ(doc.table.SelectedCount(), 5);
  ClearSelection(doc);
  SelectRowForPopup(doc, 4);
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{4});
  EXPECT_FALSE(doc.journal.CanUndo());
  EXPECT_FALSE(doc.modified);
}

}  // namespace
}  // namespace quill::testing
