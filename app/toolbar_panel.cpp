/*
 * Wraps the toolbar's buttons over as many rows as the width needs. FlowLayout keeps its own item
 * list and places the items through Arrange, which setGeometry calls to place them and
 * heightForWidth calls only to measure, so the height the parent reserves matches the rows laid
 * out. ToolbarPanel owns one FlowLayout; Rebuild empties it and refills it with a QToolButton per
 * action and a sunken QFrame per separator. paintEvent reads the buttons' placed geometry to find
 * the rows, so it depends on the layout having run first.
 */
#include "app/toolbar_panel.h"

#include <QAction>
#include <QFrame>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace quill::app {

FlowLayout::~FlowLayout() {
  // The layout owns its items and deletes them here.
  for (QLayoutItem* item : items_) delete item;
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[index];
  items_.erase(items_.begin() + index);
  return item;
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, false);
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::Arrange(const QRect& rect, bool measure_only) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  // An unset, negative spacing counts as no gap.
  const int gap = spacing() < 0 ? 0 : spacing();
  int x = area.x();
  int y = area.y();
  int row_height = 0;
  for (QLayoutItem* item : items_) {
    const QSize hint = item->sizeHint();
    // right() is the last pixel inside, so right()+1 is the edge. A row breaks only once it holds
    // something, so an item wider than the area still gets a row of its own. Example: area from x
    // 3 with right 102, items 40 wide, gap 2: they start at 3 and 45; the third would start at 87
    // and end at 127, so it goes to the next row.
    if (x + hint.width() > area.right() + 1 && row_height > 0) {
      x = area.x();
      // Rows are 2 pixels apart whatever the spacing.
      y += row_height + 2;
      row_height = 0;
    }
    if (!measure_only) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + gap;
    row_height = std::max(row_height, hint.height());
  }
  // The height from rect's top: top margin, every row and the gaps between them, and the bottom
  // margin.
  return y + row_height - rect.y() + m.bottom();
}

ToolbarPanel::ToolbarPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("toolbarPanel"));
  auto* flow = new FlowLayout(this);
  flow->setContentsMargins(3, 4, 3, 3);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ToolbarPanel::Rebuild(const std::vector<QAction*>& actions, int icon_size, int spacing) {
  QLayout* flow = layout();
  // takeAt(0) returns nullptr once the list is empty. Each old button and separator is deleted at
  // once, so ButtonCount and paintEvent see only the new ones.
  while (QLayoutItem* item = flow->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // One pixel more than the setting, the same gap the QToolBar's style sheet uses.
  flow->setSpacing(spacing + 1);
  for (QAction* action : actions) {
    if (!action) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedSize(8, icon_size + 8);
      flow->addWidget(line);
      continue;
    }
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(icon_size, icon_size));
    button->setFocusPolicy(Qt::NoFocus);
    flow->addWidget(button);
  }
  // Lets the parent ask heightForWidth again, since the number of rows may have changed.
  updateGeometry();
}

void ToolbarPanel::SetBandColour(const QColor& colour) {
  band_ = colour;
  update();
}

// Each row of buttons lies on the band: a grey line above every row but the first, a
// white line, then the colour, turning darker from just below the buttons' middle,
// one step further with every line.
void ToolbarPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), band_);
  std::vector<std::pair<int, int>> rows;  // top and height of each row of buttons
  for (QToolButton* b : findChildren<QToolButton*>()) {
    const QRect g = b->geometry();
    // Every item of a row is placed at the same y, so buttons are grouped by their top. Separators
    // are no QToolButton and are not counted.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == g.top(); });
    if (it == rows.end()) {
      rows.emplace_back(g.top(), g.height());
    } else {
      it->second = std::max(it->second, g.height());
    }
  }
  // findChildren gives no screen order; sorting by top puts the rows top to bottom.
  std::sort(rows.begin(), rows.end());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int start = i == 0 ? 0 : rows[i].first - 1;
    // Each band ends one pixel above the next row's top, where that row's grey line goes; the last
    // band runs to the bottom.
    const int end = i + 1 < rows.size() ? rows[i + 1].first - 1 : height() - 1;
    int y = start;
    if (i > 0) {
      painter.setPen(QColor(160, 160, 160));
      painter.drawLine(0, y, width(), y);
      ++y;
    }
    painter.setPen(Qt::white);
    painter.drawLine(0, y, width(), y);
    const int darken_from = rows[i].first + rows[i].second / 2 + 4;
    for (int line = darken_from; line < end; ++line) {
      const int step = line - darken_from;
      const QColor c(std::max(0, band_.red() - 24 - step), std::max(0, band_.green() - 8 - step / 2),
                     std::max(0, band_.blue() - 16 - step));
      painter.setPen(c);
      painter.drawLine(0, line, width(), line);
    }
  }
  // The bottom border, in the colour the QToolBar's style sheet gives its own.
  painter.setPen(QColor(182, 188, 204));
  painter.drawLine(0, height() - 1, width(), height() - 1);
}

int ToolbarPanel::ButtonCount() const { return static_cast<int>(findChildren<QToolButton*>().size()); }

}  // namespace quill::app
