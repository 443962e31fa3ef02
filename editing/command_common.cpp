/*
 * Shared steps the table commands take around their edits: the status text while running,
 * re-fitting changed columns under Auto Column, the flags set at the end, keeping BaseRow on its
 * marked row after inserts and removals, picking the rows a column command covers, and refreshing
 * distances after a row changes.
 */
#include "editing/command_common.h"

#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_table.h"

namespace quill {

void ShowCommandStatus(Progress* progress, int id) {
  if (progress != nullptr) progress->ShowStatus(LoadText(id));
}

void FitChangedColumn(Document& doc, int column) {
  if (doc.display.auto_column) doc.view().FitColumn(column);
}

void FitChangedColumns(Document& doc) {
  if (doc.display.auto_column) doc.view().FitAllColumns();
}

void FinishCommand(Document& doc, bool modified) {
  if (modified) doc.modified = true;
  doc.title_refresh = true;
  doc.status_reset = true;
}

void FollowBaseMark(Document& doc) {
  // With no base row there is no mark to follow, so FindBaseRow is not tried either.
  if (doc.base_row < 0) return;
  const PoiTable& t = doc.table;
  const int n = t.RowCount();
  const int b = doc.base_row;
  // The mark is still on BaseRow, so no row above it moved.
  if (b < n && t.Distance(b) == BaseRowMark) return;
  // Inserting or removing one row shifts the mark by one place; look there first.
  if (b + 1 < n && t.Distance(b + 1) == BaseRowMark) {
    doc.base_row = b + 1;
  } else if (b >= 1 && b - 1 < n && t.Distance(b - 1) == BaseRowMark) {
    doc.base_row = b - 1;
  } else {
    // Neither neighbour carries the mark, so the whole table is searched through FindBaseRow.
    doc.base_row = FindBaseRow(doc);
  }
}

std::vector<int> ColumnCommandRows(const Document& doc) {
  const PoiTable& t = doc.table;
  const int n = t.RowCount();
  const int selected = t.SelectedCount();
  std::vector<int> rows;
  // Selecting none or all of the rows gives the same result, the whole table: 3 of 10 selected
  // gives those 3 rows, while 10 of 10 gives all 10.
  if (selected > 0 && selected < n) {
    rows = t.SelectedRows();
  } else {
    rows.reserve(n);
    for (int r = 0; r < n; ++r) rows.push_back(r);
  }
  // Only row 0 can be the temporary base row, and in an ascending list it can only be first, so
  // checking the front is enough.
  if (!rows.empty() && IsTemporaryBaseRow(doc, rows.front())) rows.erase(rows.begin());
  return rows;
}

void RefreshRowDistance(Document& doc, int row) {
  if (doc.base_row < 0) return;
  RefreshDistances(doc, row, false);
  // With adjacent distances the next row's distance depends on this row, so it is refreshed too,
  // except after the last row.
  if (doc.display.adjacent_distances && row + 1 < doc.table.RowCount()) {
    RefreshDistances(doc, row + 1, false);
  }
}

}  // namespace quill
