/*
 * Drag and drop of the selected rows inside the table. BeginRowDrag and EndRowDrag bracket the
 * drag by suspending and resuming redraw. DropPosition turns the pointer into an insertion
 * position, and DropAllowed accepts or refuses it. DropRows does the work: it inserts every copy
 * first and, for a move, deletes the originals only afterwards. Source indexes are therefore
 * shifted by the copies already placed, and the base row is tracked through both phases.
 */
#include "editing/row_drag.h"

#include <array>
#include <string>

#include "core/edit_step.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_table.h"
#include "editing/command_common.h"

namespace quill {

void BeginRowDrag(Document& doc) {
  doc.table.SetFocused(-1);
  doc.view().SuspendRedraw();
}

void EndRowDrag(Document& doc) { doc.view().ResumeRedraw(); }

int DropPosition(const Document& doc, int row_under_pointer, double fraction) {
  const int n = doc.table.RowCount();
  int position = row_under_pointer < 0 || row_under_pointer >= n ? n : row_under_pointer;
  // The lower half of a row drops below it: row 3 at fraction 0.7 gives 4, at 0.2 gives 3.
  if (position < n && fraction >= 0.5) ++position;
  if (position == 0 && doc.base_is_temporary) position = 1;
  return position;
}

bool DropAllowed(const Document& doc, int position, bool copy) {
  const PoiTable& t = doc.table;
  const int count = t.SelectedCount();
  // A position equal to RowCount is valid and appends.
  if (count == 0 || position < 0 || position > t.RowCount()) return false;
  if (position == 0 && doc.base_is_temporary) return false;
  if (copy) return true;
  const std::vector<int> rows = t.SelectedRows();
  // The selected rows come in table order, so front is the lowest row; a temporary base can only
  // be row 0.
  if (IsTemporaryBaseRow(doc, rows.front())) return false;
  // One block dropped into itself or right after itself would not move.
  const bool one_block = rows.back() - rows.front() + 1 == count;
  return !(one_block && position >= rows.front() && position <= rows.back() + 1);
}

bool DropRows(Document& doc, int position, bool copy, Progress* progress) {
  if (!DropAllowed(doc, position, copy)) return false;
  PoiTable& t = doc.table;
  ShowCommandStatus(progress, copy ? msg::kCopyingRows : msg::kMovingRows);
  const std::vector<int> sources = t.SelectedRows();
  const int count = static_cast<int>(sources.size());
  int sources_above = 0;  // sources that stay above the copies
  // Used later to find where a moved base row ends up once the originals are deleted.
  for (int s : sources) sources_above += s < position ? 1 : 0;

  EditStep step(doc, EditStep::Journal::NewStep, EditStep::Redraw::Keep);
  int moved_base = -1;
  for (int i = 0; i < count; ++i) {
    // Sources at or after the drop position have been pushed down by the copies so far.
    int source = sources[i] < position ? sources[i] : sources[i] + i;
    const bool source_is_base = source == doc.base_row;
    std::array<std::u16string, kDataColumnCount> cells;
    for (int c = 0; c < kDataColumnCount; ++c) cells[c] = GetPoiCell(doc, source, c);
    const int target = position + i;
    const int row = InsertPoiRow(doc, target, cells[kColName], true);
    // Called after each insert so base_row keeps pointing at the same row after the shift.
    FollowBaseMark(doc);
    // Written after the recorded insert, so they belong to it.
    for (int c = kColLng; c < kDataColumnCount; ++c) {
      if (!cells[c].empty()) SetPoiCell(doc, row, c, cells[c]);
    }
    // The insert at target pushed the source down by one when it lay at or below target.
    if (source >= target) ++source;
    if (copy) {
      t.SetSelected(source, false);
    } else {
      doc.changes().RowIdentityMoved(source, row);
      // Example: sources 1 and 4, base at 4, position 6. Its copy goes to 7, and two removed
      // sources lie above it, so the base ends at 5.
      if (source_is_base) moved_base = target - sources_above;
    }
  }
  if (!copy) {
    // Deleting from the bottom up keeps the lower indexes valid. Sources below the position stay
    // put; the others were pushed down by all count copies.
    for (int i = count - 1; i >= 0; --i) {
      DeletePoiRow(doc, sources[i] < position ? sources[i] : sources[i] + count);
    }
  }
  if (moved_base >= 0) {
    // Recorded so that undo restores the old base row.
    RecordSetBase(doc, doc.base_row, moved_base);
    SetBaseRow(doc, moved_base, true);
  } else if (doc.base_row >= 0) {
    // The order changed around the base point.
    RefreshDistances(doc, -1, true);
  }
  FinishCommand(doc, true);
  return true;
}

}  // namespace quill
