/*
 * Overlays a line edit or a combo box on a table cell to edit it, driven by a CellEditSession that
 * holds the edit's row, column, text and layout. Begin and BeginSelected open the session and,
 * when it opens, place the matching widget over the cell. Commit, MoveColumn and Abandon hand the
 * widget's value to the session and act on the EditResult it returns: on a refusal the widget is
 * focused again, on a move it is shown on the new cell, and on a close it is hidden. An event
 * filter turns Return, Tab, Backtab and Escape into those calls and drops characters the column
 * refuses.
 */
#include "app/cell_editor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "app/poi_table_view.h"
#include "app/qt_text.h"

namespace quill::app {

CellEditorWidget::CellEditorWidget(Document& doc, PoiTableView* view, Prompter* prompter, Clock* clock,
                                   Progress* progress, QObject* parent)
    : QObject(parent),
      doc_(doc),
      view_(view),
      logic_(std::make_unique<CellEditSession>(doc, *prompter, *clock, progress)) {
  // Both widgets are children of the viewport, so their geometry uses viewport coordinates, the
  // same ones visualRect returns.
  line_edit_ = new QLineEdit(view->viewport());
  line_edit_->setObjectName(QStringLiteral("cellEdit"));
  line_edit_->setFrame(true);
  line_edit_->hide();
  line_edit_->installEventFilter(this);
  combo_ = new QComboBox(view->viewport());
  combo_->setObjectName(QStringLiteral("cellCombo"));
  combo_->hide();
  combo_->installEventFilter(this);
  combo_view_ = combo_->view();
  // The combo's popup list is filtered too, because while the popup is open the keys arrive there.
  combo_view_->installEventFilter(this);
  connect(line_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (logic_->is_open()) logic_->SetText(U(text));
  });
  connect(combo_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (logic_->is_open()) logic_->SelectItem(index);
  });
  // clear() reports index -1, which the guard skips; ShowOnCell blocks signals while it refills
  // the combo.
  connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (logic_->is_open() && index >= 0) logic_->SelectItem(index);
  });
  // The editor rides on its cell when the table scrolls or a column is resized.
  connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &CellEditorWidget::Reposition);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CellEditorWidget::Reposition);
  connect(view->header(), &QHeaderView::sectionResized, this, &CellEditorWidget::Reposition);
}

CellEditorWidget::~CellEditorWidget() = default;

void CellEditorWidget::Begin(int row) { ShowWhenOpened(logic_->BeginEdit(row)); }

void CellEditorWidget::BeginSelected() { ShowWhenOpened(logic_->EditSelected()); }

void CellEditorWidget::ShowWhenOpened(bool is_open) {
  // When the session refuses to open, nothing is shown and opened is not emitted.
  if (!is_open) return;
  emit opened();
  ShowOnCell();
}

void CellEditorWidget::ShowOnCell() {
  const EditorLayout& layout = logic_->layout();
  const QModelIndex index = view_->model()->index(logic_->row(), logic_->column());
  view_->scrollTo(index);
  const QRect cell = view_->visualRect(index);
  if (layout.kind == EditorKind::TextBox) {
    combo_->hide();
    line_edit_->blockSignals(true);
    line_edit_->setMaxLength(static_cast<int>(layout.limit));
    line_edit_->setText(Q(logic_->text()));
    line_edit_->blockSignals(false);
    // Height is the larger of the cell height plus 4 and the size hint, centred on the cell: a
    // 20-pixel cell with a 24-pixel hint gives 24, with the top 12 above the cell's centre. Width
    // is at least 60.
    const int height = std::max(cell.height() + 4, line_edit_->sizeHint().height());
    line_edit_->setGeometry(cell.left(), cell.center().y() - height / 2, std::max(cell.width(), 60), height);
    if (logic_->select_all_pending()) {
      line_edit_->selectAll();
      logic_->ClearSelectAllPending();
    }
    line_edit_->show();
    line_edit_->raise();
    line_edit_->setFocus(Qt::OtherFocusReason);
  } else {
    line_edit_->hide();
    // Signals are blocked so that clear and setCurrentIndex do not send currentIndexChanged into
    // SelectItem.
    combo_->blockSignals(true);
    combo_->clear();
    int widest = 0;
    const QFontMetrics fm(combo_->font());
    for (const auto& item : layout.items) {
      combo_->addItem(Q(item));
      widest = std::max(widest, fm.horizontalAdvance(Q(item)));
    }
    combo_->setCurrentIndex(logic_->selected_item());
    combo_->blockSignals(false);
    // As wide as its widest item plus the arrow, within the space right of the cell.
    const int arrow = combo_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    const int room = view_->viewport()->width() - cell.left();
    // Example: a cell 80 wide, widest item 150, arrow 33 gives a wish of 191; with 120 pixels of
    // room the result is max(80, min(191, max(120, 80))) = 120. The width is never less than the
    // cell's.
    const int width = std::max(cell.width(), std::min(widest + arrow + 8, std::max(room, cell.width())));
    const int height = std::max(cell.height() + 4, combo_->sizeHint().height());
    combo_->setGeometry(cell.left(), cell.center().y() - height / 2, width, height);
    combo_->show();
    combo_->raise();
    combo_->setFocus(Qt::OtherFocusReason);
    // The list drops down at once, so the user can pick without a first click.
    combo_->showPopup();
  }
}

void CellEditorWidget::Reposition() {
  if (!logic_->is_open()) return;
  const QModelIndex index = view_->model()->index(logic_->row(), logic_->column());
  const QRect cell = view_->visualRect(index);
  // Only the widget in use is moved, and its size is kept.
  QWidget* w = logic_->layout().kind == EditorKind::TextBox ? static_cast<QWidget*>(line_edit_) : combo_;
  w->move(cell.left(), cell.center().y() - w->height() / 2);
}

void CellEditorWidget::HideWidgets() {
  // The focus goes back to the view only if one of the editor widgets held it.
  const bool had_focus = line_edit_->hasFocus() || combo_->hasFocus();
  combo_->hidePopup();
  line_edit_->hide();
  combo_->hide();
  if (had_focus) view_->setFocus(Qt::OtherFocusReason);
}

void CellEditorWidget::AfterResult(EditResult result) {
  switch (result) {
    // On a refusal the session stays open on the same cell.
    case EditResult::Refused:
      // The message has been shown; the whole text is selected again.
      if (logic_->layout().kind == EditorKind::TextBox) {
        line_edit_->selectAll();
        line_edit_->setFocus(Qt::OtherFocusReason);
      } else {
        combo_->setFocus(Qt::OtherFocusReason);
      }
      return;
    case EditResult::Moved:
      emit opened();
      ShowOnCell();
      return;
    case EditResult::Closed:
      CloseWidgets();
      return;
  }
}

// Returns true when nothing was open or the session accepted the value; false only on a refusal.
bool CellEditorWidget::Commit() {
  if (!logic_->is_open()) return true;
  if (logic_->layout().kind == EditorKind::TextBox) {
    logic_->SetText(U(line_edit_->text()));
  } else if (combo_->currentIndex() >= 0) {
    logic_->SelectItem(combo_->currentIndex());
  }
  const EditResult result = logic_->Commit();
  AfterResult(result);
  return result != EditResult::Refused;
}

void CellEditorWidget::MoveColumn(bool backward) {
  if (logic_->layout().kind == EditorKind::TextBox) {
    logic_->SetText(U(line_edit_->text()));
  } else if (combo_->currentIndex() >= 0) {
    logic_->SelectItem(combo_->currentIndex());
  }
  AfterResult(logic_->CommitAndMove(backward));
}

void CellEditorWidget::Abandon() {
  if (!logic_->is_open()) return;
  logic_->Abandon();
  CloseWidgets();
}

void CellEditorWidget::CloseWidgets() {
  // The view shows the row the logic selected before it takes the focus back: taking
  // it would otherwise write the view's empty selection into the table.
  emit closed();
  HideWidgets();
}

bool CellEditorWidget::eventFilter(QObject* watched, QEvent* event) {
  // Only keys matter; other events also arrive while the widgets are being destroyed.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
    return QObject::eventFilter(watched, event);
  }
  const bool ours = watched == line_edit_ || watched == combo_ || watched == combo_view_;
  if (!ours || !logic_->is_open()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Every key belongs to the editor while it is open: the window's accelerators
    // must not run a command under it.
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A key that arrives while an earlier key's commit or move is still running is consumed without
  // action.
  if (handling_) return true;
  handling_ = true;
  bool handled = true;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // In the open popup, Return, Tab and Backtab first take the highlighted row as the combo's
      // value.
      if (watched == combo_view_) combo_->setCurrentIndex(combo_->view()->currentIndex().row());
      Commit();
      break;
    case Qt::Key_Tab:
      if (watched == combo_view_) combo_->setCurrentIndex(combo_->view()->currentIndex().row());
      // Shift+Tab moves backward; some platforms send it as Backtab, which the next case covers.
      MoveColumn(key->modifiers() & Qt::ShiftModifier);
      break;
    case Qt::Key_Backtab:
      if (watched == combo_view_) combo_->setCurrentIndex(combo_->view()->currentIndex().row());
      MoveColumn(true);
      break;
    case Qt::Key_Escape:
      Abandon();
      break;
    default: {
      handled = false;
      // The typing filter: characters a column does not take are dropped.
      const QString text = key->text();
      if (watched == line_edit_ && text.size() == 1 && !(key->modifiers() & Qt::ControlModifier)) {
        const char16_t ch = text.at(0).unicode();
        // Control characters below 0x20 pass through; a printable character the column refuses is
        // consumed, so it never reaches the line edit.
        if (ch >= 0x20 && !TypingFilterPasses(logic_->column(), ch)) handled = true;
      }
      break;
    }
  }
  handling_ = false;
  // Returning true consumes the key; false lets the widget handle it normally.
  return handled;
}

}  // namespace quill::app
