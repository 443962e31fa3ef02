/*
 * Keeps the document's row flags and the view's selection model in step, in either direction. Both
 * directions do nothing while the model's redraw is suspended, or while the other direction is
 * running, which syncing_ guards.
 */
#include "app/selection_sync.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "app/poi_table_model.h"
#include "app/poi_table_view.h"

namespace quill::app {

void SelectionSync::ViewFromTable() {
  if (syncing_ || model_->RedrawSuspended()) return;
  syncing_ = true;
  QItemSelection selection;
  const std::vector<int> rows = doc_.table.SelectedRows();
  const int count = model_->rowCount();
  // Consecutive selected rows are merged into one range, so each run costs one select call. For
  // example, rows 3,4,5,9 give the ranges 3..5 and 9..9. A run whose last row is past the model's
  // row count is dropped.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (rows[j] < count) {
      selection.select(model_->index(rows[i], 0), model_->index(std::min(rows[j], count - 1), kColumnCount - 1));
    }
    i = j + 1;
  }
  QItemSelectionModel* sm = view_->selectionModel();
  sm->select(selection, QItemSelectionModel::ClearAndSelect);
  const int focused = doc_.table.FocusedRow();
  if (focused >= 0 && focused < count) {
    sm->setCurrentIndex(model_->index(focused, sm->currentIndex().isValid() ? sm->currentIndex().column() : 0),
                        QItemSelectionModel::NoUpdate);
  } else {
    sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  syncing_ = false;
}

void SelectionSync::TableFromView() {
  if (syncing_ || model_->RedrawSuspended()) return;
  // Differing row counts mean the model has not caught up with the document, so the view's row
  // numbers would not match the document's rows.
  if (model_->rowCount() != doc_.table.RowCount()) return;
  syncing_ = true;
  PoiTable& t = doc_.table;
  const QItemSelection selection = view_->selectionModel()->selection();
  t.SelectAll(false);
  for (const QItemSelectionRange& range : selection) {
    for (int r = range.top(); r <= range.bottom(); ++r) t.SetSelected(r, true);
  }
  const QModelIndex current = view_->selectionModel()->currentIndex();
  t.SetFocused(current.isValid() ? current.row() : -1);
  syncing_ = false;
}

}  // namespace quill::app
