/*
 * A tree view set up as a flat, row-selecting table that does its own row dragging instead of Qt's
 * drag machinery, and also takes rows dropped from other windows. A press on an already selected
 * row is held back. Moving past the drag distance starts an internal drag that tracks drop
 * position, copy mode and cursor on every move or modifier key, scrolls when the pointer leaves
 * the list, and emits rowsDropped on release. Outside drags go through Qt's drag events and the
 * outside_* callbacks. Optional callbacks can veto clicks (before_click_), place and check drop
 * positions (drop_rule_, drop_check_) and take over a drag that leaves the window (drag_out_).
 */
#include "app/poi_table_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace quill::app {

PoiTableView::PoiTableView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own drag stays off; dragging inside the table is done by the mouse handlers below.
  setDragEnabled(false);
  // Rows from other windows only; file drops go on to the main window.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setSortingEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideRight);
  QHeaderView* h = header();
  h->setSectionsClickable(true);
  h->setSectionsMovable(false);
  h->setSortIndicatorShown(true);
  // Column -1 shows no sort arrow until one is set.
  h->setSortIndicator(-1, Qt::AscendingOrder);
  h->setStretchLastSection(false);
  h->setHighlightSections(false);
  h->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter on the header's viewport lets before_click_ veto header clicks just as it vetoes
  // table clicks.
  h->viewport()->installEventFilter(this);
  connect(h, &QHeaderView::sectionClicked, this, &PoiTableView::headerClicked);
  connect(h, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& pos) {
            emit headerRightClicked(header()->logicalIndexAt(pos), header()->viewport()->mapToGlobal(pos));
          });
  scroll_timer_.setInterval(100);
  connect(&scroll_timer_, &QTimer::timeout, this, &PoiTableView::AutoScroll);
}

bool PoiTableView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header()->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    // A click on the header first commits an open cell edit.
    if (before_click_ && !before_click_()) return true;
  }
  return QTreeView::eventFilter(watched, event);
}

// Finds the row under p, ignoring x, and how far down that row p lies as a fraction of its height.
// Without a drop_rule_, the upper half drops before the row and the lower half after it; e.g. 15
// pixels into a 20-pixel row 3 gives 0.75 and position 4. Below the last row no row is found,
// which gives the row count, the end.
int PoiTableView::DropPositionAt(const QPoint& p) const {
  const int rows = model() ? model()->rowCount() : 0;
  int row = -1;
  double fraction = 0;
  if (p.y() < 0) {
    // Above the list: the first row shown.
    const QModelIndex top = indexAt(QPoint(1, 1));
    // Above the list the fraction stays 0, so the drop lands before the first visible row.
    row = top.isValid() ? top.row() : (rows > 0 ? 0 : -1);
  } else {
    const QModelIndex i = indexAt(QPoint(1, p.y()));
    if (i.isValid()) {
      const QRect r = visualRect(i);
      row = i.row();
      fraction = r.height() > 0 ? double(p.y() - r.top()) / r.height() : 0;
    }
  }
  if (drop_rule_) return drop_rule_(row, fraction);
  return row < 0 ? rows : row + (fraction >= 0.5 ? 1 : 0);
}

bool PoiTableView::DropAllowed(int position, bool copy) const {
  // With no check installed, every position is allowed.
  return drop_check_ ? drop_check_(position, copy) : true;
}

void PoiTableView::mousePressEvent(QMouseEvent* event) {
  if (before_click_ && !before_click_()) return;
  const QModelIndex i = indexAt(event->position().toPoint());
  press_on_selection_ = false;
  if (event->button() == Qt::LeftButton && i.isValid() && selectionModel()->isRowSelected(i.row(), {}) &&
      !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
    // Selected rows may be dragged: keep the selection until the button is released.
    press_on_selection_ = true;
    press_pos_ = event->position().toPoint();
    return;
  }
  QTreeView::mousePressEvent(event);
}

void PoiTableView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (dragging_) {
    // Leaving the window's rect ends the drag without a drop and hands the gesture to drag_out_.
    if (drag_out_ && !window()->rect().contains(mapTo(window(), viewport()->mapToParent(p)))) {
      EndDrag(false);
      drag_out_();
      return;
    }
    UpdateDrag(p, event->modifiers(), event->buttons());
    return;
  }
  // The drag starts only after the pointer has moved the platform's drag distance from the press.
  // Shorter moves are swallowed and keep the selection, so the release still counts as a plain
  // click.
  if (press_on_selection_ && (event->buttons() & Qt::LeftButton) &&
      (p - press_pos_).manhattanLength() >= QApplication::startDragDistance()) {
    dragging_ = true;
    press_on_selection_ = false;
    emit dragStarted();
    UpdateDrag(p, event->modifiers(), event->buttons());
    return;
  }
  if (press_on_selection_) return;
  QTreeView::mouseMoveEvent(event);
}

void PoiTableView::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_) {
    // Releasing any other button, such as a right button held for copying, leaves the drag
    // running.
    if (event->button() == Qt::LeftButton) EndDrag(true);
    return;
  }
  if (press_on_selection_) {
    // A plain click on a selected row: that row alone becomes selected.
    press_on_selection_ = false;
    const QModelIndex i = indexAt(press_pos_);
    if (i.isValid()) {
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void PoiTableView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (before_click_ && !before_click_()) return;
  const QModelIndex i = indexAt(event->position().toPoint());
  // Double-clicks go only to cellDoubleClicked; the tree view's own handling is skipped, so
  // nothing expands or starts an edit.
  if (event->button() == Qt::LeftButton && i.isValid()) emit cellDoubleClicked(i.row(), i.column());
}

void PoiTableView::keyPressEvent(QKeyEvent* event) {
  // During a drag the keyboard only cancels (Escape) or changes copy mode (Ctrl, Shift); every
  // other key is swallowed.
  if (dragging_) {
    if (event->key() == Qt::Key_Escape) {
      EndDrag(false);
    } else if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift) {
      // A key event carries no position, so the cursor position is read again.
      UpdateDrag(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers(), QApplication::mouseButtons());
    }
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    emit escapePressed();
    return;
  }
  // Copying is the copy command's job; the view's own copy would put one cell's text
  // on the clipboard whenever that command is disabled.
  if (event->matches(QKeySequence::Copy)) {
    event->ignore();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void PoiTableView::keyReleaseEvent(QKeyEvent* event) {
  if (dragging_ && (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)) {
    UpdateDrag(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers(), QApplication::mouseButtons());
    return;
  }
  QTreeView::keyReleaseEvent(event);
}

void PoiTableView::contextMenuEvent(QContextMenuEvent* event) {
  // No menu appears during a drag, where the right button switches to copying.
  if (dragging_) return;
  QPoint global = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
    // The menu key acts where the pointer is, when it is over the table, its header
    // or the toolbar.
    const QPoint over_header = header()->viewport()->mapFromGlobal(QCursor::pos());
    if (header()->viewport()->rect().contains(over_header)) {
      emit headerRightClicked(header()->logicalIndexAt(over_header), QCursor::pos());
      return;
    }
    if (!viewport()->rect().contains(local)) {
      emit menuKeyOutside(QCursor::pos());
      return;
    }
    if (viewport()->rect().contains(local)) {
      global = QCursor::pos();
      const QModelIndex i = indexAt(local);
      // An unselected row under the pointer becomes the only selection so the menu acts on it; a
      // row already in the selection keeps the whole selection.
      if (i.isValid() && !selectionModel()->isRowSelected(i.row(), {})) {
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      }
    } else {
      global = viewport()->mapToGlobal(QPoint(8, 8));
    }
  }
  emit tableRightClicked(global);
}

void PoiTableView::UpdateDrag(const QPoint& p, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  last_drag_pos_ = p;
  // The drag copies while Ctrl or the right button is held, and moves otherwise.
  drag_copy_ = (modifiers & Qt::ControlModifier) || (buttons & Qt::RightButton);
  const int position = DropPositionAt(p);
  // A rejected position is stored as -1, which shows the forbidden cursor, hides the drop line and
  // makes the release drop nothing.
  drop_position_ = DropAllowed(position, drag_copy_) ? position : -1;
  setCursor(drop_position_ < 0 ? Qt::ForbiddenCursor : (drag_copy_ ? Qt::DragCopyCursor : Qt::DragMoveCursor));
  // Outside the table the list scrolls toward the pointer every 100 ms.
  if (viewport()->rect().contains(p)) {
    scroll_timer_.stop();
  } else if (!scroll_timer_.isActive()) {
    scroll_timer_.start();
  }
  viewport()->update();
}

void PoiTableView::AutoScroll() {
  // The timer can outlive a drag that ended elsewhere; it stops itself then.
  if (!dragging_) {
    scroll_timer_.stop();
    return;
  }
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  const QRect r = viewport()->rect();
  // One line step per tick for each side the pointer is past, so at a corner the list scrolls both
  // ways.
  if (p.y() < r.top()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (p.y() > r.bottom()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  if (p.x() < r.left()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (p.x() > r.right()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // Scrolling moves rows under a still pointer, so the drop position is worked out again.
  UpdateDrag(p, QApplication::keyboardModifiers(), QApplication::mouseButtons());
}

void PoiTableView::EndDrag(bool drop) {
  scroll_timer_.stop();
  dragging_ = false;
  unsetCursor();
  // The position is kept before clearing, so the repaint shows no line while the signal still
  // carries the position.
  const int position = drop_position_;
  drop_position_ = -1;
  viewport()->update();
  if (drop && position >= 0) emit rowsDropped(position, drag_copy_);
  // dragEnded follows rowsDropped and is sent for cancelled drags too.
  emit dragEnded();
}

void PoiTableView::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if ((!dragging_ && !outside_drag_) || drop_position_ < 0 || !model()) return;
  const int rows = model()->rowCount();
  int y;
  // The line sits at the top of the drop row, or just under the last row for a drop at the end;
  // e.g. with 5 rows, position 5 draws one pixel below row 4, and an empty table draws at y 0.
  if (rows == 0) {
    y = 0;
  } else if (drop_position_ < rows) {
    y = visualRect(model()->index(drop_position_, 0)).top();
  } else {
    y = visualRect(model()->index(rows - 1, 0)).bottom() + 1;
  }
  QPainter painter(viewport());
  const QColor c = palette().color(QPalette::Highlight).darker(130);
  painter.setPen(QPen(c, 2));
  const int right = viewport()->width() - 1;
  painter.drawLine(0, y, right, y);
  painter.setBrush(c);
  painter.setPen(Qt::NoPen);
  // Small arrow heads at both ends make the line easy to see over a selection.
  painter.drawPolygon(QPolygon({QPoint(0, y - 5), QPoint(5, y), QPoint(0, y + 5)}));
  painter.drawPolygon(QPolygon({QPoint(right, y - 5), QPoint(right - 5, y), QPoint(right, y + 5)}));
}

void PoiTableView::dragEnterEvent(QDragEnterEvent* event) {
  // The view's own rows never arrive through here; they move by the internal drag.
  if (event->source() != nullptr && event->source() == this) return event->ignore();
  if (!outside_accepts_ || !outside_accepts_(event->mimeData())) return event->ignore();
  outside_drag_ = true;
  event->acceptProposedAction();
  // Running the move handler at once places the drop line before the first move event.
  dragMoveEvent(event);
}

void PoiTableView::dragMoveEvent(QDragMoveEvent* event) {
  if (!outside_drag_) return event->ignore();
  // Outside drags take whatever position the rule gives, without drop_check_.
  drop_position_ = DropPositionAt(event->position().toPoint());
  event->acceptProposedAction();
  viewport()->update();
}

void PoiTableView::dragLeaveEvent(QDragLeaveEvent* event) {
  EndOutsideDrag();
  event->accept();
}

// The drop is accepted only once the rows are in: the sender deletes a moved block
// only when it hears so.
void PoiTableView::dropEvent(QDropEvent* event) {
  if (!outside_drag_) return event->ignore();
  const int position = DropPositionAt(event->position().toPoint());
  EndOutsideDrag();
  // The proposed action is accepted only when outside_drop_ reports the rows as inserted;
  // otherwise IgnoreAction tells the sender nothing arrived.
  if (outside_drop_ && outside_drop_(position, event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
  }
}

void PoiTableView::EndOutsideDrag() {
  outside_drag_ = false;
  drop_position_ = -1;
  viewport()->update();
}

void PoiTableView::ShowRowCentred(int row) {
  if (!model() || row < 0) return;
  const int rows = model()->rowCount();
  if (rows == 0) return;
  // Rows past the end are clamped to the last row.
  if (row >= rows) row = rows - 1;
  const QModelIndex i = model()->index(row, 0);
  const QRect r = visualRect(i);
  // A row already wholly in view is left where it is; only a row out of view is scrolled to the
  // centre.
  if (r.isValid() && r.top() >= 0 && r.bottom() <= viewport()->height()) return;
  scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void PoiTableView::FitColumn(int column) {
  if (!model() || isColumnHidden(column)) return;
  const QFontMetrics fm(font());
  const QFontMetrics hfm(header()->font());
  // The header title plus 24 pixels sets the least width.
  int width = hfm.horizontalAdvance(model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
  const int rows = model()->rowCount();
  // A million rows are too many to measure at every change: the visible page and
  // the first and last few thousand rows stand for them.
  // A cell with a picture (the name's 16-pixel row icon) needs its width and a gap too.
  const bool has_icon = rows > 0 && !model()->data(model()->index(0, column), Qt::DecorationRole).isNull();
  const int icon_room = has_icon ? 16 + 6 : 0;
  auto measure = [&](int row) {
    const QString text = model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    // Each cell adds 14 pixels to its text width, and 22 more when the column has icons; only row
    // 0 decides whether it does.
    width = std::max(width, fm.horizontalAdvance(text) + 14 + icon_room);
  };
  // Up to 20000 rows are all measured; e.g. 50000 rows measure rows 0 to 4999, 45000 to 49999 and
  // the visible page.
  if (rows <= 20000) {
    for (int r = 0; r < rows; ++r) measure(r);
  } else {
    for (int r = 0; r < 5000; ++r) measure(r);
    for (int r = rows - 5000; r < rows; ++r) measure(r);
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (top.isValid()) {
      const int page = viewport()->height() / std::max(1, rowHeight(top)) + 1;
      for (int r = top.row(); r < std::min(rows, top.row() + page); ++r) measure(r);
    }
  }
  // The width is capped at 600 pixels.
  setColumnWidth(column, std::min(width, 600));
}

}  // namespace quill::app
