#pragma once
// The table on screen: a report list over PoiTableModel with full-row selection,
// uniform rows, a sort-marked header, and rows dragged inside it with an insertion
// line. It forwards what the user does; the main window runs the commands.
#include <QTimer>
#include <QTreeView>
#include <functional>

class QMimeData;

namespace quill::app {

class PoiTableView : public QTreeView {
  Q_OBJECT

 public:
  explicit PoiTableView(QWidget* parent = nullptr);

  // Asked before a click on the table or its header is handled; false swallows the
  // click (an open cell editor refused its text).
  void SetBeforeClick(std::function<bool()> before) { before_click_ = std::move(before); }
  // Decides whether selected rows may be dropped at a position (move or copy).
  void SetDropCheck(std::function<bool(int position, bool copy)> check) { drop_check_ = std::move(check); }
  // The drop position for the row under the pointer (-1: below every row) and where
  // in that row the pointer is (0 top, 1 bottom).
  void SetDropPositionRule(std::function<int(int row, double fraction)> rule) { drop_rule_ = std::move(rule); }

  // Rows dragged out of the window: `start` runs the system drag once the pointer has
  // left the window while dragging selected rows.
  void SetDragOut(std::function<void()> start) { drag_out_ = std::move(start); }
  // Rows dropped from another window: `accepts` says whether a drop of that data would
  // be taken now; `drop` inserts it before `position` and says whether it was taken.
  void SetOutsideDrop(std::function<bool(const QMimeData*)> accepts,
                      std::function<bool(int position, const QMimeData*)> drop) {
    outside_accepts_ = std::move(accepts);
    outside_drop_ = std::move(drop);
  }

  bool Dragging() const { return dragging_; }
  int DropPosition() const { return drop_position_; }
  // The drop position for a point in viewport coordinates.
  int DropPositionAt(const QPoint& viewport_point) const;
  // Scrolls so that the row sits in the middle of the page when it is outside it.
  void ShowRowCentred(int row);
  // Fits a column to its widest text and its title.
  void FitColumn(int column);

 signals:
  void cellDoubleClicked(int row, int column);
  void escapePressed();
  // A drag of selected rows starts, drops (rowsDropped) and ends (dropped or not).
  void dragStarted();
  void rowsDropped(int position, bool copy);
  void dragEnded();
  void headerRightClicked(int column, const QPoint& global_pos);
  void tableRightClicked(const QPoint& global_pos);
  void headerClicked(int column);
  // The context-menu key while the pointer is outside the table and its header.
  void menuKeyOutside(const QPoint& global_pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void EndOutsideDrag();

  void UpdateDrag(const QPoint& viewport_point, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
  void EndDrag(bool drop);
  void AutoScroll();
  bool DropAllowed(int position, bool copy) const;

  std::function<bool()> before_click_;
  std::function<bool(int, bool)> drop_check_;
  std::function<int(int, double)> drop_rule_;
  std::function<void()> drag_out_;
  std::function<bool(const QMimeData*)> outside_accepts_;
  std::function<bool(int, const QMimeData*)> outside_drop_;
  bool outside_drag_ = false;
  QPoint press_pos_;
  bool press_on_selection_ = false;
  bool dragging_ = false;
  bool drag_copy_ = false;
  int drop_position_ = -1;
  QPoint last_drag_pos_;
  QTimer scroll_timer_;
};

}  // namespace quill::app
