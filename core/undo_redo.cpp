/*
 * Replays whole journal steps against a Document. Undo walks the step at the current index from
 * its newest change back, and Redo walks the next step. Each node swaps the state it records with
 * the document's, so whatever one walk exchanges (text, rows, base, sort order) the opposite walk
 * puts back. The walk reverses the chain in place, which lets the same chain serve both
 * directions. Afterwards the node now at the head drives the final fix-ups of the modified flag,
 * the shown row and the base row. The journal is set to Replaying first, a state in which
 * RecordChange records nothing.
 */
#include "core/undo_redo.h"

#include <algorithm>
#include <vector>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "core/sorting.h"

namespace quill {

namespace {

// A step is judged by its head node alone, and only row inserts and deletes count.
bool Structural(const UndoNode* node) {
  return node && (node->kind == UndoKind::InsertRow || node->kind == UndoKind::DeleteRow);
}

bool InTable(const Document& doc, int row) { return row >= 0 && row < doc.table.RowCount(); }

// Saved coordinates come back in the form the table shows now.
std::u16string ShownForm(const Document& doc, int column, const std::u16string& saved) {
  // Only non-empty longitude or latitude text is reformatted, and every other value is returned as
  // saved.
  if (saved.empty() || (column != kColLng && column != kColLat)) return saved;
  return ReformatCoordinate(doc.display, saved, column == kColLng ? Axis::Lng : Axis::Lat);
}

// Edits of row 0 leave the modified flag alone only while the base row is temporary.
bool TouchesTemporaryBase(const Document& doc, int row) { return row == 0 && doc.base_is_temporary; }

void SelectAndFocus(Document& doc, int row) {
  doc.table.SetSelected(row, true);
  doc.table.SetFocused(row);
}

// Swaps the cell with the node's saved text, so one call undoes and the next redoes the same edit.
// An empty cell is stored as nullopt and comes back as empty text.
void ExchangeText(Document& doc, UndoNode& node) {
  const int row = node.row, column = node.column;
  // An out-of-range row or column leaves the node untouched, so a later walk still holds the saved
  // text.
  if (!InTable(doc, row) || column < 0 || column >= kDataColumnCount) return;
  doc.changes().BeforeRowChange(row);
  const bool was_empty = doc.table.CellEmpty(row, column);
  std::optional<std::u16string> current;
  if (!was_empty) current = doc.table.GetCell(row, column);
  doc.table.SetCell(row, column, node.saved_text ? ShownForm(doc, column, *node.saved_text) : std::u16string());
  node.saved_text = std::move(current);
  doc.changes().CellChanged(row, column);
  // A colour column changing between empty and filled needs its row redrawn.
  if (IsColourColumn(doc, column) && was_empty != doc.table.CellEmpty(row, column)) doc.view().RedrawRow(row);
}

// Puts a saved row back at its index, selected and focused.
void Reinsert(Document& doc, UndoNode& node) {
  // The saved cells are moved into the table. Extract refills saved_row on the opposite walk.
  const int row = doc.table.InsertRow(node.row, std::move(node.saved_row));
  for (int column : {kColLng, kColLat}) {
    if (doc.table.CellEmpty(row, column)) continue;
    const std::u16string text = doc.table.GetCell(row, column);
    // Coordinates already in the shown decimal form are kept, and any other form is reformatted.
    if (!IsShownDecimalText(doc.display, text, column)) doc.table.SetCell(row, column, ShownForm(doc, column, text));
  }
  // A saved distance is cleared rather than restored.
  if (!doc.table.CellEmpty(row, kColDistance)) doc.table.SetCell(row, kColDistance, u"");
  SelectAndFocus(doc, row);
  // A row that was the base becomes the base again, and flag 2 also marks it temporary. Otherwise
  // a base at or below the new index shifts down one; for example, base 5 with row 3 reinserted
  // becomes 6.
  if (node.base_flag != 0) {
    doc.base_row = row;
    if (node.base_flag == 2) doc.base_is_temporary = true;
  } else if (doc.base_row >= row) {
    ++doc.base_row;
  }
  doc.changes().RowInserted(row);
}

// Takes a row out of the table into the node.
void Extract(Document& doc, UndoNode& node) {
  const int row = node.row;
  doc.changes().BeforeRowChange(row);
  // Removing the base row leaves no base, and removing a row above it moves it up one; for
  // example, base 5 with row 2 removed becomes 4.
  if (row == doc.base_row) doc.base_row = -1;
  else if (row < doc.base_row) --doc.base_row;
  node.saved_row = doc.table.ExtractRow(row);
  doc.changes().RowRemoved(row);
}

// The order a sort record gives: before the sort (undo) or after it (redo); empty
// when the table no longer matches the record.
std::vector<int> RecordedOrder(const Document& doc, const UndoNode& node, bool after_sort) {
  const auto rows = static_cast<std::size_t>(doc.table.RowCount());
  // A row count that differs from the recorded one makes the record unusable.
  if (node.sort_map.size() != rows) return {};
  std::vector<int> order(rows, -1);
  // sort_map holds each old index's new index. For redo order[new] = old, and for undo order[old]
  // = new; for example, map {2,0,1} gives {1,2,0} for redo and {2,0,1} for undo.
  for (std::size_t old_index = 0; old_index < rows; ++old_index) {
    const std::int64_t new_index = node.sort_map[old_index];
    if (new_index < 0 || static_cast<std::size_t>(new_index) >= rows) return {};
    if (after_sort) order[new_index] = static_cast<int>(old_index);
    else order[old_index] = static_cast<int>(new_index);
  }
  // A slot still at -1 means two old rows claimed one new index, so the map is no permutation.
  if (std::find(order.begin(), order.end(), -1) != order.end()) return {};
  return order;
}

void Reorder(Document& doc, const UndoNode& node, bool after_sort) {
  const std::vector<int> order = RecordedOrder(doc, node, after_sort);
  // An unusable record leaves the table as it is, while an empty table still takes the recorded
  // column and direction.
  if (order.empty() && doc.table.RowCount() != 0) return;
  doc.current_column = node.sort_column;
  doc.sort_ascending = node.sort_ascending;
  ApplyRowOrder(doc, order);
}

void UndoChange(Document& doc, UndoNode& node) {
  switch (node.kind) {
    case UndoKind::SetText:
      ExchangeText(doc, node);
      if (InTable(doc, node.row)) {
        SelectAndFocus(doc, node.row);
        // A base_flag marks the edited row as the base, which is restored here.
        if (node.base_flag != 0) doc.base_row = node.row;
      }
      break;
    case UndoKind::InsertRow:
      if (!InTable(doc, node.row)) break;
      Extract(doc, node);
      // Undoing the insert of a temporary base row ends the temporary state.
      if (node.base_flag == 2) doc.base_is_temporary = false;
      break;
    case UndoKind::DeleteRow:
      Reinsert(doc, node);
      break;
    case UndoKind::MoveUp:
    case UndoKind::MoveDown: {
      const bool up = node.kind == UndoKind::MoveUp;
      if (!InTable(doc, node.row)) break;
      doc.table.SetSelected(node.row, true);
      // MoveUp is undone with offset +1 and MoveDown with -1, and node.row follows the row so Redo
      // starts from where the row now is; for example, a MoveUp node at 3 goes to 4 on undo and
      // back to 3 on redo.
      MovePoiRow(doc, node.row, up ? 1 : -1);
      node.row += up ? 1 : -1;
      break;
    }
    case UndoKind::SortRows:
      Reorder(doc, node, false);
      doc.changes().SortMarkChanged(-1, node.sort_ascending);
      break;
    case UndoKind::SetBase:
      // node.row is the base from before the command. A negative or vanished row leaves no base
      // and calls RefreshDistances with -1.
      doc.base_row = node.row;
      if (node.row < 0 || !InTable(doc, node.row)) {
        doc.base_row = -1;
        RefreshDistances(doc, -1, true);
      } else {
        SelectAndFocus(doc, node.row);
      }
      break;
    case UndoKind::ToggleDistance:
      // The column flips whichever way it is shown, so undo and redo make the same call. Undo
      // passes the base from before the command, and redo passes the new one.
      SwitchDistanceColumn(doc, !doc.display.show_distance, node.row);
      break;
  }
}

void RedoChange(Document& doc, UndoNode& node) {
  switch (node.kind) {
    case UndoKind::SetText:
      ExchangeText(doc, node);
      // A redone edit marks the document modified unless it touches a temporary base at row 0.
      if (!TouchesTemporaryBase(doc, node.row)) doc.modified = true;
      break;
    case UndoKind::InsertRow:
      Reinsert(doc, node);
      if (!TouchesTemporaryBase(doc, node.row)) doc.modified = true;
      break;
    case UndoKind::DeleteRow:
      if (!InTable(doc, node.row)) break;
      // Deleting a temporary base again ends the temporary state without marking the document
      // modified.
      if (TouchesTemporaryBase(doc, node.row)) doc.base_is_temporary = false;
      else doc.modified = true;
      Extract(doc, node);
      break;
    case UndoKind::MoveUp:
    case UndoKind::MoveDown: {
      const bool up = node.kind == UndoKind::MoveUp;
      if (!InTable(doc, node.row)) break;
      doc.table.SetSelected(node.row, true);
      MovePoiRow(doc, node.row, up ? -1 : 1);
      node.row += up ? -1 : 1;
      break;
    }
    case UndoKind::SortRows:
      Reorder(doc, node, true);
      // The order differs from the one before: it is an unsaved change again.
      doc.modified = true;
      doc.changes().SortMarkChanged(node.sort_column, node.sort_ascending);
      break;
    case UndoKind::SetBase:
      // This only selects the new base; Redo sets the base after the walk.
      if (InTable(doc, node.modified_or_new_base)) SelectAndFocus(doc, node.modified_or_new_base);
      break;
    case UndoKind::ToggleDistance:
      SwitchDistanceColumn(doc, !doc.display.show_distance, node.modified_or_new_base);
      break;
  }
}

// Applies `change` to every node of the chain in `slot`, from its head on, and
// leaves the chain reversed (the last node visited becomes the head).
template <typename Change>
void WalkAndReverse(Document& doc, std::unique_ptr<UndoNode>& slot, Change change) {
  std::unique_ptr<UndoNode> reversed;
  std::unique_ptr<UndoNode> node = std::move(slot);
  while (node) {
    // next is detached before change runs, and then the node is linked in front of the nodes
    // already visited; for example, C→B→A (newest first) is visited C, B, A and left as A→B→C.
    std::unique_ptr<UndoNode> rest = std::move(node->next);
    change(doc, *node);
    node->next = std::move(reversed);
    reversed = std::move(node);
    node = std::move(rest);
  }
  slot = std::move(reversed);
}

void ReestablishBase(Document& doc, int row) {
  SetBaseRow(doc, row, true);
  doc.view().FitAllColumns();
}

}  // namespace

void Undo(Document& doc) {
  UndoJournal& journal = doc.journal;
  const int index = journal.current_index();
  if (index < 0 || !journal.Slot(index)) return;
  std::unique_ptr<UndoNode>& slot = journal.Slot(index);
  // Judged from the head as recorded, before the walk reverses it.
  const bool structural = Structural(slot.get());
  // Redrawing waits only for steps that add, remove or reorder rows.
  EditStep step(doc, EditStep::Journal::Keep, structural ? EditStep::Redraw::Hold : EditStep::Redraw::Keep);
  journal.SetState(JournalState::Replaying);

  WalkAndReverse(doc, slot, UndoChange);
  // The index drops so the step just undone becomes the next redo step.
  journal.SetCurrentIndex(index - 1);

  // The head is now the step's first change: it knows the state before the command.
  const UndoNode& first = *slot;
  switch (first.kind) {
    case UndoKind::InsertRow:
      // An undone insert restores the base row recorded when the row was inserted, then takes the
      // text and delete fix-ups.
      doc.base_row = first.base_row_at_insert;
      [[fallthrough]];
    case UndoKind::SetText:
    case UndoKind::DeleteRow:
      doc.modified = first.modified_or_new_base != 0;
      doc.view().ShowRow(first.row);
      ReestablishBase(doc, doc.base_row);
      break;
    case UndoKind::MoveUp:
    case UndoKind::MoveDown:
    case UndoKind::SortRows:
      // Moves and sorts change no row set, so only the saved modified flag is restored.
      doc.modified = first.modified_or_new_base != 0;
      break;
    case UndoKind::SetBase:
      doc.view().ShowRow(first.row);
      // Without a previous base row the distances were already cleared.
      if (doc.base_row >= 0) ReestablishBase(doc, doc.base_row);
      else doc.view().FitAllColumns();
      break;
    case UndoKind::ToggleDistance:
      break;
  }
}

void Redo(Document& doc) {
  UndoJournal& journal = doc.journal;
  const int index = journal.current_index() + 1;
  if (index >= UndoJournal::kSlots || !journal.Slot(index)) return;
  std::unique_ptr<UndoNode>& slot = journal.Slot(index);
  // The index moves forward before the walk, so the step counts as done.
  journal.SetCurrentIndex(index);
  const bool structural = Structural(slot.get());
  // Redrawing waits only for steps that add, remove or reorder rows.
  EditStep step(doc, EditStep::Journal::Keep, structural ? EditStep::Redraw::Hold : EditStep::Redraw::Keep);
  journal.SetState(JournalState::Replaying);
  // Read while the head is still the step's first change; after the walk the head is its last.
  const int first_row = slot->row;

  WalkAndReverse(doc, slot, RedoChange);

  const UndoNode& last = *slot;
  switch (last.kind) {
    case UndoKind::SetText:
    case UndoKind::InsertRow:
      doc.view().ShowRow(first_row);
      ReestablishBase(doc, doc.base_row);
      break;
    case UndoKind::DeleteRow:
      // After a redone delete, -1 goes to SetBaseRow instead of the current base.
      ReestablishBase(doc, -1);
      break;
    case UndoKind::SetBase:
      // For SetBase the new base row is held in modified_or_new_base.
      doc.view().ShowRow(last.modified_or_new_base);
      ReestablishBase(doc, last.modified_or_new_base);
      break;
    default:
      break;
  }
}

void UndoCommand(Document& doc) {
  // Deselecting first leaves selected only the rows the replay selects.
  doc.table.SelectAll(false);
  Undo(doc);
  doc.view().RedrawAll();
  doc.title_refresh = true;
  doc.status_reset = true;
}

void RedoCommand(Document& doc) {
  doc.table.SelectAll(false);
  Redo(doc);
  doc.view().RedrawAll();
  doc.title_refresh = true;
  doc.status_reset = true;
}

void NoteDocumentSaved(Document& doc) {
  doc.modified = false;
  doc.title_refresh = true;
  doc.journal.MarkAllModified();
}

}  // namespace quill
