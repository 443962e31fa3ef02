/*
 * Selection commands that change only the table's selection and focus marks and then redraw the
 * whole view. Select all and invert do nothing on an empty table.
 */
#include "editing/selection_commands.h"

namespace quill {

void SelectAllCommand(Document& doc) {
  if (doc.table.RowCount() == 0) return;
  doc.table.SelectAll(true);
  doc.view().RedrawAll();
}

void InvertSelectionCommand(Document& doc) {
  PoiTable& t = doc.table;
  if (t.RowCount() == 0) return;
  // Every row flips on its own.
  for (int row = t.RowCount() - 1; row >= 0; --row) t.SetSelected(row, !t.IsSelected(row));
  t.SetFocused(-1);
  doc.view().RedrawAll();
}

void ClearSelection(Document& doc) {
  doc.table.SelectAll(false);
  doc.table.SetFocused(-1);
  doc.view().RedrawAll();
}

void SelectRowForPopup(Document& doc, int row) {
  PoiTable& t = doc.table;
  // A row that is already selected keeps the current selection, so the popup acts on all of it;
  // rows out of range change nothing.
  if (row < 0 || row >= t.RowCount() || t.IsSelected(row)) return;
  t.SelectAll(false);
  t.SetSelected(row, true);
  t.SetFocused(row);
  doc.view().RedrawAll();
}

}  // namespace quill
