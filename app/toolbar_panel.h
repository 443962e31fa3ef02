#pragma once
// The toolbar when it wraps: the buttons flow onto as many rows as the window's width
// needs, over the toolbar's background band. (The unwrapped toolbar is a QToolBar,
// whose "»" marker shows the buttons that are cut off.)
#include <QColor>
#include <QLayout>
#include <QWidget>
#include <vector>

class QAction;

namespace quill::app {

// Lays its items out left to right, starting a new row where the width ends.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent) : QLayout(parent) {}
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), true); }
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;

 private:
  int Arrange(const QRect& rect, bool measure_only) const;
  std::vector<QLayoutItem*> items_;
};

class ToolbarPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ToolbarPanel(QWidget* parent);
  // Buttons for the actions in order; nullptr stands for a separator.
  void Rebuild(const std::vector<QAction*>& actions, int icon_size, int spacing);
  int ButtonCount() const;
  // The Toolbar Bkgnd colour of the band behind the buttons.
  void SetBandColour(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor band_;
};

}  // namespace quill::app
