#pragma once
// The table view and the document share one selection: the rows' flags. This keeps
// the view's selection and current row in step with them, both ways.
#include "core/document.h"

namespace quill::app {

class PoiTableModel;
class PoiTableView;

class SelectionSync {
 public:
  SelectionSync(Document& doc, PoiTableModel* model, PoiTableView* view) : doc_(doc), model_(model), view_(view) {}

  // The document's selected and focused rows shown in the view.
  void ViewFromTable();
  // The view's selection and current row written into the document.
  void TableFromView();

 private:
  Document& doc_;
  PoiTableModel* model_;
  PoiTableView* view_;
  // Set while one direction runs, so the signals it raises do not start the other.
  bool syncing_ = false;
};

}  // namespace quill::app
