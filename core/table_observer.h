#pragma once
// What the rest of the program is told about changes to the table. The GUI's table
// model, the map panel and the check results window implement it; tests record it.
// Every method has an empty default so an observer implements only what it needs.

namespace quill {

class TableObserver {
 public:
  virtual ~TableObserver() = default;
  // The map panel: told before a row's cells change or the row goes, so it can drop
  // the row's marker.
  virtual void BeforeRowChange(int row) {}
  // The check results window: a cell changed, a row went, two rows exchanged.
  virtual void CellChanged(int row, int column) {}
  virtual void RowRemoved(int row) {}
  virtual void RowsExchanged(int a, int b) {}
  // A row moved by dragging: its copy at `to` takes over the identity of the row at
  // `from` (both indexes valid at the call; `from` is deleted afterwards).
  virtual void RowIdentityMoved(int from, int to) {}
  // The visible list: structure and redrawing.
  virtual void RowInserted(int row) {}
  virtual void RowsRemovedFromView(int row) {}
  virtual void RowsReordered() {}
  virtual void RedrawRow(int row) {}
  virtual void RedrawAll() {}
  virtual void SuspendRedraw() {}
  virtual void ResumeRedraw() {}
  // Bring a row into view (ShowRow); -1 or an empty table does nothing.
  virtual void ShowRow(int row) {}
  // Columns whose texts changed may be re-fitted (Auto Column).
  virtual void FitColumn(int column) {}
  virtual void FitAllColumns() {}
  // The header's sort mark: on `column` (up when ascending), or on no column at all
  // when `column` is -1 (an undone sort shows none).
  virtual void SortMarkChanged(int column, bool ascending) {}
  // A display setting changed; `code` is the map panel's: 3/4 Lng First on/off,
  // 5/6 DMS Format, 7/8 Compass Direction, 9/10 Metric Unit. On 3/4 the list also
  // puts its Lng and Lat columns in the new order.
  virtual void DisplaySettingChanged(int code) {}
  // The coordinate form changed and every coordinate cell was rewritten: the check
  // results window rewrites its own coordinate cells from the table.
  virtual void CoordinateFormChanged() {}
};

// Shared do-nothing observer used when nobody listens.
TableObserver& NullTableObserver();

}  // namespace quill
