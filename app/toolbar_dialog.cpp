/*
 * Lets the user edit the toolbar's buttons: a list of unused buttons, the current layout in order,
 * buttons to add, remove, move and reset, and a spacing spin box. layout_ holds the command list.
 * Every edit changes it, then Changed refills both lists from it and passes it, with the spacing,
 * to the callback, which applies it at once. The dialog has only a close button, since each change
 * has already been passed on.
 */
#include "app/toolbar_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

QListWidgetItem* ButtonItem(int command) {
  auto* item = new QListWidgetItem;
  item->setData(Qt::UserRole, command);
  // Command 0 is a separator, shown as a row of dashes with no icon.
  if (command == 0) {
    item->setText(QStringLiteral("\u2014\u2014\u2014\u2014"));
    return item;
  }
  item->setText(Q(CommandLabel(command)));
  // The icon is loaded from the resources under the command's image name.
  item->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(command))));
  return item;
}

}  // namespace

ToolbarDialog::ToolbarDialog(QWidget* owner, std::vector<int> layout, int spacing, bool stored_layout,
                             std::function<void(const std::vector<int>*, int)> changed)
    : QDialog(owner), layout_(std::move(layout)), changed_(std::move(changed)) {
  setObjectName(QStringLiteral("toolbarDialog"));
  setWindowTitle(Q(CommandMenuText(cmd::kCustomiseToolbar)).remove(QStringLiteral("...")));
  auto* grid = new QGridLayout(this);
  available_ = new QListWidget(this);
  available_->setObjectName(QStringLiteral("available"));
  current_ = new QListWidget(this);
  current_->setObjectName(QStringLiteral("current"));
  for (QListWidget* list : {available_, current_}) {
    list->setIconSize(QSize(24, 24));
    list->setMinimumSize(260, 360);
  }
  auto* buttons = new QVBoxLayout;
  auto* add = new QPushButton(Q(LoadDialogText(dlg::kToolbarAdd)), this);
  add->setObjectName(QStringLiteral("insert"));
  auto* remove = new QPushButton(Q(LoadDialogText(dlg::kToolbarRemove)), this);
  remove->setObjectName(QStringLiteral("remove"));
  auto* up = new QPushButton(Q(LoadDialogText(dlg::kToolbarUp)), this);
  auto* down = new QPushButton(Q(LoadDialogText(dlg::kToolbarDown)), this);
  reset_ = new QPushButton(Q(LoadDialogText(dlg::kToolbarReset)), this);
  reset_->setObjectName(QStringLiteral("reset"));
  for (QPushButton* b : {add, remove, up, down, reset_}) {
    // With autoDefault off, pressing Enter in the dialog does not press these buttons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  auto* spacing_row = new QHBoxLayout;
  auto* spacing_label = new QLabel(Text(msg::kToolbarSpacingLabel), this);
  spacing_ = new QSpinBox(this);
  spacing_->setObjectName(QStringLiteral("spacing"));
  spacing_->setRange(0, 9);
  spacing_->setValue(spacing);
  spacing_label->setBuddy(spacing_);
  spacing_row->addWidget(spacing_label);
  spacing_row->addWidget(spacing_);
  buttons->addLayout(spacing_row);
  grid->addWidget(new QLabel(Q(LoadDialogText(dlg::kToolbarAvailable)), this), 0, 0);
  grid->addWidget(new QLabel(Q(LoadDialogText(dlg::kToolbarCurrent)), this), 0, 2);
  grid->addWidget(available_, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(current_, 1, 2);
  auto* close = new QDialogButtonBox(this);
  close->addButton(Q(LoadDialogText(dlg::kToolbarClose)), QDialogButtonBox::AcceptRole);
  connect(close, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(close, 2, 0, 1, 3);
  // Reset starts enabled only when a stored layout exists.
  reset_->setEnabled(stored_layout);

  connect(add, &QPushButton::clicked, this, [this] {
    QListWidgetItem* item = available_->currentItem();
    if (!item) return;
    const int command = item->data(Qt::UserRole).toInt();
    // The button goes after the selected row, or at the end when no row is selected; with row 2
    // selected it is inserted at 3.
    const int at = current_->currentRow() < 0 ? int(layout_.size()) : current_->currentRow() + 1;
    layout_.insert(layout_.begin() + at, command);
    Changed();
    // The new entry is selected after Fill has rebuilt the list.
    current_->setCurrentRow(at);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const int row = current_->currentRow();
    if (row < 0 || row >= int(layout_.size())) return;
    layout_.erase(layout_.begin() + row);
    Changed();
    // The selection stays at the same index, or moves to the new last row. Removing the only entry
    // gives -1, which clears the selection.
    current_->setCurrentRow(std::min(row, int(layout_.size()) - 1));
  });
  auto move = [this](int delta) {
    const int row = current_->currentRow();
    const int to = row + delta;
    // A move past either end does nothing.
    if (row < 0 || to < 0 || to >= int(layout_.size())) return;
    std::swap(layout_[row], layout_[to]);
    Changed();
    current_->setCurrentRow(to);
  };
  connect(up, &QPushButton::clicked, this, [move] { move(-1); });
  connect(down, &QPushButton::clicked, this, [move] { move(+1); });
  connect(reset_, &QPushButton::clicked, this, [this] {
    layout_ = DefaultToolbar();
    // Changed(true) passes a null list to the callback and disables Reset.
    Changed(true);
  });
  connect(spacing_, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Changed(); });
  Fill();
}

void ToolbarDialog::Fill() {
  available_->clear();
  current_->clear();
  // The separator is always offered, so it can be added any number of times; any other command is
  // offered only while it is not in the layout.
  available_->addItem(ButtonItem(0));
  for (int command : ButtonCommands()) {
    if (std::find(layout_.begin(), layout_.end(), command) == layout_.end()) available_->addItem(ButtonItem(command));
  }
  for (int command : layout_) current_->addItem(ButtonItem(command));
}

void ToolbarDialog::Changed(bool reset) {
  Fill();
  // Any edit other than a reset enables Reset again.
  reset_->setEnabled(!reset);
  changed_(reset ? nullptr : &layout_, spacing_->value());
}

}  // namespace quill::app
