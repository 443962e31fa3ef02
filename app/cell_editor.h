#pragma once
// The in-place editor over a cell: a text box or a drop-down list, placed on the
// cell and moved with it. Keys and text go to the editing logic's state machine;
// this class only draws what it says.
#include <QObject>
#include <memory>

#include "core/document.h"
#include "editing/cell_edit_session.h"

class QComboBox;
class QLineEdit;

namespace quill::app {

class PoiTableView;

class CellEditorWidget : public QObject {
  Q_OBJECT

 public:
  CellEditorWidget(Document& doc, PoiTableView* view, Prompter* prompter, Clock* clock, Progress* progress,
                   QObject* parent = nullptr);
  ~CellEditorWidget() override;

  bool IsOpen() const { return logic_->is_open(); }
  int Row() const { return logic_->row(); }
  int Column() const { return logic_->column(); }
  // Opens on CurrentColumn of the row.
  void Begin(int row);
  // Edit: opens on the first selected row.
  void BeginSelected();
  // Enter; false when the text was refused (the editor stays open).
  bool Commit();
  // Esc.
  void Abandon();
  // Moves the open editor onto its cell again (scrolling, resizing).
  void Reposition();

  QLineEdit* line_edit() const { return line_edit_; }
  QComboBox* combo_box() const { return combo_; }

 signals:
  void closed();
  // The editor opened (rows lost their selection).
  void opened();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWhenOpened(bool is_open);
  void ShowOnCell();
  void HideWidgets();
  void CloseWidgets();
  void AfterResult(EditResult result);
  void MoveColumn(bool backward);

  Document& doc_;
  PoiTableView* view_;
  std::unique_ptr<CellEditSession> logic_;
  QLineEdit* line_edit_;
  QComboBox* combo_;
  QObject* combo_view_;  // the list of the drop-down, where its keys arrive
  bool handling_ = false;
};

}  // namespace quill::app
