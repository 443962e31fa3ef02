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
};

// Shared do-nothing observer used when nobody listens.
TableObserver& NullTableObserver();

}  // namespace quill
