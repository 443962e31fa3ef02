/*
 * Pure rules on counts and positions, plus Document overloads that read the table and forward to
 * them. A temporary base point occupies row 0, so it is never moved or passed and does not count
 * as a row to sort.
 */
#include "editing/row_order_rules.h"

namespace quill {

bool CanMoveRowUp(int selected, int first_selected, bool base_is_temporary) {
  // Only a single selected row moves. Row 1 may move up only when row 0 is not a temporary base.
  return selected == 1 && (first_selected > 1 || (first_selected == 1 && !base_is_temporary));
}

bool CanMoveRowDown(int selected, int first_selected, int rows, bool base_is_temporary) {
  const bool first_is_base_row = base_is_temporary && first_selected == 0;
  // The last row (rows - 1) cannot move down.
  return selected == 1 && !first_is_base_row && first_selected < rows - 1;
}

// Two rows with a temporary base leave one real row, so there is nothing to sort.
bool CanSortRows(int rows, bool base_is_temporary) { return rows > 2 || (rows == 2 && !base_is_temporary); }

bool CanSortRowsBy(int rows, bool base_is_temporary, int column, bool base_point_exists) {
  const int real_rows = base_is_temporary ? rows - 1 : rows;
  // The column must lie in 0..kColDistance; distance sorting also needs a base point.
  return real_rows >= 2 && column >= 0 && column <= kColDistance && (column != kColDistance || base_point_exists);
}

bool CanMoveSelectedRow(const Document& doc, int direction) {
  const PoiTable& t = doc.table;
  return direction < 0 ? CanMoveRowUp(t.SelectedCount(), t.FirstSelected(), doc.base_is_temporary)
                       : CanMoveRowDown(t.SelectedCount(), t.FirstSelected(), t.RowCount(), doc.base_is_temporary);
}

bool CanSortRows(const Document& doc) { return CanSortRows(doc.table.RowCount(), doc.base_is_temporary); }

bool CanSortByColumn(const Document& doc, int column) {
  return CanSortRowsBy(doc.table.RowCount(), doc.base_is_temporary, column, doc.base_row >= 0);
}

}  // namespace quill
