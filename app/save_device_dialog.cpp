/*
 * Builds the device-save dialog: a row of five check boxes above an OK/Cancel pair, with
 * SaveDeviceDialogState holding the real ticks. A click on a box toggles the state. RefreshButtons
 * then copies every box's tick back from the state and enables OK only when the state allows it.
 * The caller reads the chosen set afterwards through Mask.
 */
#include "app/save_device_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

SaveDeviceDialog::SaveDeviceDialog(QWidget* owner, const std::filesystem::path& document)
    : QDialog(owner), state_(document) {
  setObjectName(QStringLiteral("saveDeviceDialog"));
  setWindowTitle(Q(LoadDialogText(dlg::kSaveDeviceTitle)));
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kSaveDevice))));
  auto* row = new QHBoxLayout;
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    // Box labels are consecutive dialog-text ids starting at kSaveDeviceBox, so box 2 shows
    // kSaveDeviceBox + 2.
    boxes_[i] = new QCheckBox(Q(LoadDialogText(dlg::kSaveDeviceBox + i)), this);
    boxes_[i]->setObjectName(QStringLiteral("box%1").arg(i));
    boxes_[i]->setEnabled(state_.enabled(i));
    boxes_[i]->setChecked(state_.ticked(i));
    row->addWidget(boxes_[i]);
    connect(boxes_[i], &QCheckBox::clicked, this, [this, i] {
      // RefreshButtons then overwrites every box's tick from the state, so what each box shows is
      // decided by the state and not by the click.
      state_.Toggle(i);
      RefreshButtons();
    });
  }
  accept_ = new QPushButton(Q(LoadDialogText(dlg::kOk)), this);
  accept_->setObjectName(QStringLiteral("ok"));
  accept_->setDefault(true);
  auto* cancel = new QPushButton(Q(LoadDialogText(dlg::kCancel)), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Sets the starting check marks and whether OK starts enabled.
  RefreshButtons();
}

void SaveDeviceDialog::RefreshButtons() {
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) boxes_[i]->setChecked(state_.ticked(i));
  accept_->setEnabled(state_.AcceptEnabled());
}

}  // namespace quill::app
