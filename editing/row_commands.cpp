#include "editing/row_commands.h"

#include <algorithm>

#include "core/edit_step.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_table.h"
#include "core/text.h"
#include "editing/command_common.h"
#include "editing/row_order_rules.h"

namespace quill {
namespace {

int NewRowAt(Document& doc, int position) {
  doc.journal.SetState(JournalState::PendingInsert);
  doc.current_column = kColName;
  const int row = InsertPoiRow(doc, position, u"", false);
  if (doc.base_row >= 0) {
    if (doc.base_row >= row) FollowBaseMark(doc);
    RefreshRowDistance(doc, row);
  }
  // Not recorded: the parked insert saves the row's cells when it is undone.
  if (doc.kind == DocumentKind::Cameras) {
    SetPoiCell(doc, row, kColPhone, IntToU16(kDefaultCameraSpeed));
    SetPoiCell(doc, row, kColComment, CameraTypeText(0));
  } else if (doc.kind == DocumentKind::Phonebook) {
    SetPoiCell(doc, row, kColComment, PhonebookTypeText(0));
  }
  return row;
}

}  // namespace

int AddRowCommand(Document& doc) { return NewRowAt(doc, kAppendRow); }

int InsertRowCommand(Document& doc) {
  int position = doc.table.FirstSelected();
  if (position < 0) return -1;
  // Nothing goes above the temporary base row.
  if (position == 0 && doc.base_is_temporary) position = 1;
  return NewRowAt(doc, position);
}

void DeleteRowsCommand(Document& doc, Progress* progress) { DeleteRowsCommand(doc, progress, msg::kDeletingRows); }

void DeleteRowsCommand(Document& doc, Progress* progress, int status_id) {
  PoiTable& t = doc.table;
  const int first = t.FirstSelected();
  if (first < 0) return;
  ShowCommandStatus(progress, status_id);
  const bool only_one = t.SelectedCount() == 1;
  const bool first_was_temporary_base = IsTemporaryBaseRow(doc, first);

  {
    EditStep step(doc);
    // Each deletion closes the gap, so the next selected row is at or after `row`.
    int row = first;
    while (row >= 0) {
      DeletePoiRow(doc, row);
      if (row >= t.RowCount() || !t.IsSelected(row)) row = t.NextSelected(row);
    }
    if (t.RowCount() > 0) {
      const int focus = std::min(first, t.RowCount() - 1);
      t.SetSelected(focus, true);
      t.SetFocused(focus);
    }
  }
  const int n = t.RowCount();
  if (n > 0) doc.view().ShowRow(std::min(first, n - 1));
  SetBaseRow(doc, -1, true);

  if (first_was_temporary_base) doc.base_is_temporary = false;
  FinishCommand(doc, !(only_one && first_was_temporary_base));
}

void MoveRowCommand(Document& doc, int direction, Progress* progress) {
  if (!CanMoveSelectedRow(doc, direction)) return;
  ShowCommandStatus(progress, msg::kMovingRows);
  EditStep step(doc, EditStep::Journal::NewStep, EditStep::Redraw::Keep);
  // The move itself brings the row into view, tells the results window and marks
  // the document edited; undo replays the same operation.
  MovePoiRow(doc, doc.table.FirstSelected(), direction < 0 ? -1 : 1);
}

}  // namespace quill
