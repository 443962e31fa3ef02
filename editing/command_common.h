#pragma once
// Small pieces every table command shares: its status text, column fitting, the
// temporary base row, the rows a column command works on.
#include <vector>

#include "core/document.h"
#include "core/progress.h"

namespace quill {

// The speed a new camera row gets, and the speed list's default item.
inline constexpr int kDefaultCameraSpeed = 60;

// Row 0 while BaseIsTemporary: a base point taken from the personal list, not part
// of the document.
inline bool IsTemporaryBaseRow(const Document& doc, int row) {
  return row == 0 && doc.base_is_temporary;
}

// Rows other than the temporary base row.
inline int RealRowCount(const Document& doc) {
  const int n = doc.table.RowCount();
  return doc.base_is_temporary && n > 0 ? n - 1 : n;
}

// Shows string `id` in the status bar while the command runs; no sink, no text.
void ShowCommandStatus(Progress* progress, int id);

// Re-fits a column whose texts changed, when Auto Column is on.
void FitChangedColumn(Document& doc, int column);
void FitChangedColumns(Document& doc);

// Sets TitleRefresh and StatusReset, and Modified only when `modified`.
void FinishCommand(Document& doc, bool modified);

// After rows were inserted or removed above it, BaseRow is found again by the mark
// its row carries (the mark travels with the row).
void FollowBaseMark(Document& doc);

// The rows a column command changes: the selected rows when some but not all are
// selected, otherwise every row; never the temporary base row. Ascending.
std::vector<int> ColumnCommandRows(const Document& doc);

// Refreshes a row's distance and, with adjacent distances, the next row's.
void RefreshRowDistance(Document& doc, int row);

}  // namespace quill
