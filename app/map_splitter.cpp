/*
 * Draws the splitter handle as a band between two lines and tracks hover and drag through the
 * mouse events. highlightChanged fires only when their combination flips. The splitter makes such
 * handles, re-emits their signals, and sizes its right pane in pixels.
 */
#include "app/map_splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace quill::app {

void MapSplitterHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Two lines at one and five pixels left of the panel, the band between them.
  const int right = width() - 1;
  // The band covers right-3 to right-1, between the lines at right and right-4.
  painter.fillRect(right - 3, 0, 3, height(), highlighted() ? QColor(240, 240, 96) : QColor(196, 218, 250));
  painter.setPen(QColor(127, 157, 185));
  painter.drawLine(right, 0, right, height());
  painter.drawLine(right - 4, 0, right - 4, height());
}

void MapSplitterHandle::SetState(bool hovered, bool dragging) {
  const bool was = highlighted();
  hovered_ = hovered;
  dragging_ = dragging;
  // Going from hovered to dragging keeps the handle highlighted, so nothing is repainted or
  // signalled.
  if (was == highlighted()) return;
  update();
  emit highlightChanged(highlighted());
}

void MapSplitterHandle::enterEvent(QEnterEvent* event) {
  SetState(true, dragging_);
  QSplitterHandle::enterEvent(event);
}

void MapSplitterHandle::leaveEvent(QEvent* event) {
  SetState(false, dragging_);
  QSplitterHandle::leaveEvent(event);
}

void MapSplitterHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) SetState(hovered_, true);
  QSplitterHandle::mousePressEvent(event);
}

void MapSplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
  // The base class runs first so the drag ends; the highlight then stays only if the pointer is
  // still over the handle.
  QSplitterHandle::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  SetState(rect().contains(event->position().toPoint()), false);
}

void MapSplitterHandle::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The highlight is switched off before the signal.
  SetState(false, false);
  emit doubleClicked();
}

MapSplitter::MapSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setHandleWidth(kMapSplitterWidth);
  setChildrenCollapsible(false);
  setOpaqueResize(true);
}

QSplitterHandle* MapSplitter::createHandle() {
  auto* handle = new MapSplitterHandle(orientation(), this);
  connect(handle, &MapSplitterHandle::highlightChanged, this, &MapSplitter::highlightChanged);
  connect(handle, &MapSplitterHandle::doubleClicked, this, &MapSplitter::doubleClicked);
  return handle;
}

MapSplitterHandle* MapSplitter::map_handle() const {
  // QSplitter never shows handle 0; handle 1 sits left of the second widget, and there is none
  // until two widgets were added.
  return count() > 1 ? static_cast<MapSplitterHandle*>(handle(1)) : nullptr;
}

void MapSplitter::SetRightWidth(int width) {
  const int total = this->width() - kMapSplitterWidth;
  // With a 606-pixel splitter the total is 600 and the width is held to 100..500: 50 becomes 100,
  // 700 becomes 500. Below 200 the upper limit stays 100 and the left side shrinks.
  const int right = std::clamp(width, kMapMinSideWidth, std::max(kMapMinSideWidth, total - kMapMinSideWidth));
  setSizes({std::max(0, total - right), right});
}

// A hidden panel reports 0, not its last size.
int MapSplitter::RightWidth() const { return count() > 1 && widget(1)->isVisible() ? sizes().value(1) : 0; }

}  // namespace quill::app
