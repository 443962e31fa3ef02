#pragma once
// The splitter between the table and the map panel: 6 pixels wide, drawn highlighted
// while the pointer is over it or drags it, and a double-click on it closes the map.
// Each side keeps at least 100 pixels.
#include <QSplitter>
#include <QSplitterHandle>

namespace quill::app {

inline constexpr int kMapSplitterWidth = 6;
inline constexpr int kMapMinSideWidth = 100;

class MapSplitterHandle : public QSplitterHandle {
  Q_OBJECT

 public:
  MapSplitterHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}
  bool highlighted() const { return hovered_ || dragging_; }

 signals:
  // The pointer came over the handle or started dragging it (true), or left it (false).
  void highlightChanged(bool on);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SetState(bool hovered, bool dragging);

  bool hovered_ = false;
  bool dragging_ = false;
};

class MapSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit MapSplitter(QWidget* parent = nullptr);
  MapSplitterHandle* map_handle() const;
  // Puts the right pane's left edge so that it is `width` wide, within the limits.
  void SetRightWidth(int width);
  int RightWidth() const;

 signals:
  void highlightChanged(bool on);
  void doubleClicked();

 protected:
  QSplitterHandle* createHandle() override;
};

}  // namespace quill::app
