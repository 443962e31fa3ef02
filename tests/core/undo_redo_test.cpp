/*
 * Exercises the undo journal on a Document through the row, sort and base-row operations, with a
 * RecordingObserver listening so tests can check which notifications came and in what order. Rows
 * are loaded with the journal in Replaying state, so loading leaves nothing to undo. Each edit
 * then sets NewStep before the change and calls MarkEdited after it, so all the changes of one
 * user action fall into one step. Tests walk Undo/Redo or UndoCommand/RedoCommand and check cells,
 * selection, base_row, the modified flag and the journal's index and slots.
 */
#include "core/undo_redo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/sorting.h"
#include "core/text.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using testing::RecordingObserver;

class UndoTest : public ::testing::Test {
 protected:
  // Registered in SetUp so the observer hears every notification a test triggers, from the first
  // row read onward.
  void SetUp() override { doc.listeners.Add(&seen); }

  // Reads rows as an open does: nothing recorded.
  void Open(std::initializer_list<const char16_t*> names) {
    ResetDocument(doc);
    // Replaying is set after the reset so the inserts and cell writes below enter no step; the
    // state stays so until a helper or test sets NewStep.
    doc.journal.SetState(JournalState::Replaying);
    for (const char16_t* n : names) {
      const int row = InsertPoiRow(doc, kAppendRow, n, false);
      // Each row gets "c-" plus its name in a column no test edits, so a restored row can be
      // checked whole, e.g. r5 must come back with "c-r5".
      SetPoiCell(doc, row, kColComment, std::u16string(u"c-") + n);
    }
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < doc.table.RowCount(); ++i) out.push_back(doc.table.GetCell(i, kColName));
    return out;
  }
  // Row ids rather than names, so a reorder of rows with equal names can still be compared
  // exactly.
  std::vector<RowId> Ids() const {
    std::vector<RowId> out;
    for (int i = 0; i < doc.table.RowCount(); ++i) out.push_back(doc.table.IdOf(i));
    return out;
  }
  void EditCell(int row, int column, std::u16string_view text) {
    // NewStep before the change makes it begin a fresh undo step; MarkEdited follows it as an
    // editing command would.
    doc.journal.SetState(JournalState::NewStep);
    SetPoiCell(doc, row, column, text);
    MarkEdited(doc);
  }
  void DeleteSelected() {
    doc.journal.SetState(JournalState::NewStep);
    // After deleting row r the row below it moves up to r, so the search restarts at r - 1. With
    // 2, 5, 7 selected: delete 2, old 5 is now 4 and NextSelected(1) finds it; delete it, old 7 is
    // now 5 and NextSelected(3) finds it. The state is set once, so all deletes share one step.
    for (int r = doc.table.FirstSelected(); r >= 0; r = doc.table.NextSelected(r - 1)) DeletePoiRow(doc, r);
    MarkEdited(doc);
  }

  Document doc;
  RecordingObserver seen;
};

TEST_F(UndoTest, SixtyFiveEditsKeepTheLastSixtyFour) {
  Open({u"a"});
  for (int i = 1; i <= 65; ++i) EditCell(0, kColName, u"edit " + IntToU16(i));
  int undos = 0;
  while (doc.journal.CanUndo()) {
    Undo(doc);
    ++undos;
  }
  // Only 64 steps are kept, so the step of the first edit is lost and undoing stops at "edit 1"
  // instead of "a".
  EXPECT_EQ(undos, 64);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"edit 1");
  for (int i = 0; i < 64; ++i) Redo(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"edit 65");
  EXPECT_FALSE(doc.journal.CanRedo());
}

TEST_F(UndoTest, UndoAndRedoOfACellEditExchangeTexts) {
  Open({u"a", u"b"});
  EditCell(1, kColLng, u"-3.70379");
  EditCell(1, kColLng, u"");
  // Cleared so the Find calls below see only what the undo caused.
  seen.events.clear();
  UndoCommand(doc);
  EXPECT_EQ(doc.table.GetCell(1, kColLng), u"-3.70379");
  // The map panel hears of the row before it changes, the results window after.
  ASSERT_GE(seen.Find("before 1"), 0);
  EXPECT_LT(seen.Find("before 1"), seen.Find("cell 1 1"));
  // Undo selects the row it changed.
  EXPECT_TRUE(doc.table.IsSelected(1));
  EXPECT_GE(seen.Find("redraw 1"), 0);  // the row is no longer red
  UndoCommand(doc);
  EXPECT_TRUE(doc.table.CellEmpty(1, kColLng));
  // Undoing back to the state Open left clears modified; the redo sets it and asks for a title
  // refresh.
  EXPECT_FALSE(doc.modified);
  RedoCommand(doc);
  EXPECT_EQ(doc.table.GetCell(1, kColLng), u"-3.70379");
  EXPECT_TRUE(doc.modified);
  EXPECT_TRUE(doc.title_refresh);
}

TEST_F(UndoTest, UndoOfAnImportRemovesItInOneStepAndRestoresTheBaseRow) {
  Open({u"a", u"b", u"c"});
  doc.base_row = 1;
  doc.journal.SetState(JournalState::NewStep);
  // One NewStep before the loop, so 100 inserts and 100 cell writes make a single step.
  for (int i = 0; i < 100; ++i) {
    const int row = InsertPoiRow(doc, kAppendRow, u"imp " + IntToU16(i), true);
    SetPoiCell(doc, row, kColPhone, u"91");
  }
  doc.base_row = 57;  // whatever the import did to it
  MarkEdited(doc);
  seen.events.clear();
  Undo(doc);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(doc.base_row, 1);
  EXPECT_FALSE(doc.journal.CanUndo());
  // A step this large suspends notifications once around the whole replay and reports a single
  // removal rather than one per row.
  EXPECT_EQ(seen.events.front(), "suspend");
  EXPECT_EQ(seen.Count("suspend"), 1);
  EXPECT_EQ(seen.Count("resume"), 1);
  EXPECT_EQ(seen.Count("removed 3"), 1);
  Redo(doc);
  ASSERT_EQ(doc.table.RowCount(), 103);
  EXPECT_EQ(doc.table.GetCell(102, kColName), u"imp 99");
  EXPECT_EQ(doc.table.GetCell(102, kColPhone), u"91");  // captured by the first undo
}

TEST_F(UndoTest, UndoOfDeletingScatteredRowsPutsEachBack) {
  Open({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5", u"r6", u"r7", u"r8"});
  const auto before = Names();
  const auto ids_before = doc.table.RowCount();
  for (int r : {2, 5, 7}) doc.table.SetSelected(r, true);
  DeleteSelected();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"r0", u"r1", u"r3", u"r4", u"r6", u"r8"}));
  UndoCommand(doc);
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(doc.table.RowCount(), ids_before);
  EXPECT_EQ(doc.table.GetCell(5, kColComment), u"c-r5");
  // The deleted rows come back selected at their old positions.
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{2, 5, 7}));
  EXPECT_FALSE(doc.modified);
  RedoCommand(doc);
  EXPECT_EQ(doc.table.RowCount(), 6);
  EXPECT_EQ(doc.table.GetCell(4, kColName), u"r6");
  EXPECT_TRUE(doc.modified);
}

TEST_F(UndoTest, DeletingEveryRowAndUndoingRestoresTheTable) {
  ResetDocument(doc);
  doc.journal.SetState(JournalState::Replaying);
  for (int i = 0; i < 3000; ++i) InsertPoiRow(doc, kAppendRow, u"row " + IntToU16(i), false);
  doc.table.SelectAll(true);
  DeleteSelected();
  EXPECT_EQ(doc.table.RowCount(), 0);
  // One entry per deleted row, all in the current step.
  EXPECT_EQ(doc.journal.StepSize(doc.journal.current_index()), 3000u);
  Undo(doc);
  ASSERT_EQ(doc.table.RowCount(), 3000);
  // Samples rows 0, 997, 1994 and 2991.
  for (int i = 0; i < 3000; i += 997) EXPECT_EQ(doc.table.GetCell(i, kColName), u"row " + IntToU16(i));
  Redo(doc);
  EXPECT_EQ(doc.table.RowCount(), 0);
}

TEST_F(UndoTest, RestoredCoordinatesTakeTheFormShownNow) {
  Open({u"a", u"b"});
  // Still Replaying from Open, so this longitude is not recorded; it becomes the value the delete
  // must restore.
  SetPoiCell(doc, 1, kColLng, u"-3.50000");
  EditCell(0, kColLat, u"40.42500");
  doc.table.SetSelected(1, true);
  DeleteSelected();
  doc.display.dms_format = true;  // switched between the change and its undo
  Undo(doc);
  // The restored cell is written in the form the display settings give at undo time, here
  // degrees-minutes-seconds.
  EXPECT_EQ(doc.table.GetCell(1, kColLng), FormatCoordinate(doc.display, Axis::Lng, -3.5));
  EditCell(0, kColLat, u"");
  Undo(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColLat), FormatCoordinate(doc.display, Axis::Lat, 40.425));
}

TEST_F(UndoTest, ANewChangeFreesTheRedoTail) {
  Open({u"a"});
  EditCell(0, kColName, u"b");
  EditCell(0, kColName, u"c");
  Undo(doc);
  Undo(doc);
  EXPECT_TRUE(doc.journal.CanRedo());
  EditCell(0, kColPhone, u"1");
  EXPECT_FALSE(doc.journal.CanRedo());
  // The new edit takes slot 0, which held the undone "b" edit, and slot 1 is emptied.
  EXPECT_EQ(doc.journal.current_index(), 0);
  EXPECT_EQ(doc.journal.Slot(1), nullptr);
}

TEST_F(UndoTest, ANewRowIsOneStepOnlyOnceItsNameIsCommitted) {
  Open({u"a"});
  EditCell(0, kColPhone, u"1");
  const int index = doc.journal.current_index();

  // Abandoned: the journal is as it was.
  doc.journal.SetState(JournalState::PendingInsert);
  // With PendingInsert the insert is parked outside the journal rather than recorded as a step.
  int row = InsertPoiRow(doc, kAppendRow, u"", true);
  EXPECT_TRUE(doc.journal.HasParkedInsert());
  AbandonNewRow(doc, row);
  EXPECT_FALSE(doc.journal.HasParkedInsert());
  EXPECT_EQ(doc.journal.current_index(), index);
  EXPECT_EQ(doc.journal.StepSize(index), 1u);
  // Abandoning drops both the parked insert and the blank row, leaving the journal's step
  // unchanged.
  EXPECT_EQ(doc.table.RowCount(), 1);

  // Committed: the parked insert becomes the step, the name is not recorded.
  doc.journal.SetState(JournalState::PendingInsert);
  row = InsertPoiRow(doc, kAppendRow, u"", true);
  doc.journal.SetState(JournalState::NewStep);
  // Writing the name under NewStep turns the parked insert into one InsertRow step; the name is
  // not a second entry.
  SetPoiCell(doc, row, kColName, u"nuevo");
  EXPECT_EQ(doc.journal.current_index(), index + 1);
  EXPECT_EQ(doc.journal.StepSize(index + 1), 1u);
  EXPECT_EQ(doc.journal.CurrentHead()->kind, UndoKind::InsertRow);
  Undo(doc);
  EXPECT_EQ(doc.table.RowCount(), 1);
  Redo(doc);
  EXPECT_EQ(doc.table.GetCell(1, kColName), u"nuevo");
}

TEST_F(UndoTest, UndoOfASortRestoresTheOrderExactlyWithEqualKeys) {
  // Equal names, names differing only in case, and numbered names test that undo restores ids
  // exactly, not just an equivalent order.
  Open({u"b", u"A", u"a", u"b", u"POI 10", u"a", u"POI 2", u"b"});
  const auto ids = Ids();
  SortTable(doc, kColComment, true, true);
  EXPECT_NE(Ids(), ids);
  SortTable(doc, kColName, false, true);
  const auto sorted = Ids();
  Undo(doc);
  Undo(doc);
  EXPECT_EQ(Ids(), ids);
  EXPECT_EQ(seen.events.back(), "sortmark -1 1");
  Redo(doc);
  Redo(doc);
  EXPECT_EQ(Ids(), sorted);
  // Redoing the second sort also restores its column and its descending direction.
  EXPECT_EQ(doc.current_column, kColName);
  EXPECT_FALSE(doc.sort_ascending);
}

TEST_F(UndoTest, MovesUndoAndRedoInBothDirections) {
  Open({u"a", u"b", u"c", u"d"});
  doc.journal.SetState(JournalState::NewStep);
  // All four moves share the one NewStep, so one undo reverses them together.
  MovePoiRow(doc, 1, 1);   // a c b d
  MovePoiRow(doc, 2, 1);   // a c d b
  MovePoiRow(doc, 3, -1);  // a c b d
  MovePoiRow(doc, 0, 1);   // c a b d
  const auto moved = Names();
  doc.modified = true;
  Undo(doc);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
  EXPECT_FALSE(doc.modified);
  // Undo leaves the journal in Replaying state.
  EXPECT_EQ(doc.journal.state(), JournalState::Replaying);
  Redo(doc);
  EXPECT_EQ(Names(), moved);
}

TEST_F(UndoTest, UndoAfterASaveStillCountsAsModified) {
  Open({u"a"});
  EditCell(0, kColName, u"b");
  EditCell(0, kColName, u"c");
  NoteDocumentSaved(doc);
  EXPECT_FALSE(doc.modified);
  Undo(doc);
  // Once an undo goes behind the save, modified stays true, even when the redos below return to
  // the saved text.
  EXPECT_TRUE(doc.modified) << "the file on disk says c";
  Undo(doc);
  EXPECT_TRUE(doc.modified);
  Redo(doc);
  Redo(doc);
  EXPECT_TRUE(doc.modified);
  // A change made after the save and undone is back at the saved state.
  NoteDocumentSaved(doc);
  EditCell(0, kColName, u"d");
  Undo(doc);
  EXPECT_FALSE(doc.modified);
}

TEST_F(UndoTest, TheTemporaryBaseRowDoesNotMarkTheDocumentModified) {
  Open({u"base", u"a", u"b"});
  doc.base_row = 0;
  doc.base_is_temporary = true;
  doc.table.SetSelected(0, true);
  doc.journal.SetState(JournalState::NewStep);
  DeletePoiRow(doc, 0);
  doc.base_is_temporary = false;  // as the delete command does for the base row alone
  UndoCommand(doc);
  // Undo restores the temporary mark along with the row, and since the base row was temporary
  // neither undo nor redo marks the document modified.
  EXPECT_TRUE(doc.base_is_temporary);
  EXPECT_EQ(doc.base_row, 0);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"base");
  EXPECT_FALSE(doc.modified);
  RedoCommand(doc);
  EXPECT_FALSE(doc.base_is_temporary);
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"a");
}

TEST_F(UndoTest, BaseRowFollowsUndoneDeletesAboveIt) {
  Open({u"a", u"b", u"c", u"d"});
  doc.base_row = 3;
  doc.table.SetSelected(0, true);
  doc.table.SetSelected(1, true);
  DeleteSelected();
  // Two deleted rows above the base row move it from 3 to 1; the undo moves it back.
  EXPECT_EQ(doc.base_row, 1);
  Undo(doc);
  EXPECT_EQ(doc.base_row, 3);
}

TEST_F(UndoTest, BaseCommandsUndoAndRedo) {
  Open({u"a", u"b", u"c"});
  // Written while still Replaying, so the coordinates are not recorded.
  for (int r = 0; r < 3; ++r) SetPoiCell(doc, r, kColLng, u"1.00000"), SetPoiCell(doc, r, kColLat, u"2.00000");
  doc.display.show_distance = false;
  doc.journal.SetState(JournalState::NewStep);
  // Each Record call comes before the action it describes, each under its own NewStep, giving two
  // steps: toggling distance with base -1 to 0, then moving the base from 0 to 2.
  RecordToggleDistance(doc, -1, 0);
  SwitchDistanceColumn(doc, true, 0);
  ASSERT_EQ(doc.base_row, 0);
  doc.journal.SetState(JournalState::NewStep);
  RecordSetBase(doc, 0, 2);
  SetBaseRow(doc, 2, true);
  ASSERT_EQ(doc.base_row, 2);

  Undo(doc);
  EXPECT_EQ(doc.base_row, 0);
  EXPECT_EQ(FindBaseRow(doc), 0);
  Undo(doc);
  EXPECT_FALSE(doc.display.show_distance);
  EXPECT_EQ(doc.base_row, -1);
  Redo(doc);
  EXPECT_TRUE(doc.display.show_distance);
  EXPECT_EQ(doc.base_row, 0);
  Redo(doc);
  EXPECT_EQ(doc.base_row, 2);
  // Redo selects the row made base again.
  EXPECT_TRUE(doc.table.IsSelected(2));
}

}  // namespace
}  // namespace quill
