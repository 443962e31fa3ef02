/*
 * Builds the conversion folder browser. Two radio buttons choose between converting to .ov2 and
 * converting to a format picked from a combo list, and all three sit on the browser's
 * extra-controls row. The dialog keeps its own copy of the state and updates it on each click.
 * RefreshTargetList enables or disables the list as that copy says. State() rebuilds the result
 * from the folder field and the widgets when the caller asks for it.
 */
#include "app/convert_folder_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QRadioButton>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "shell/command_table.h"

namespace quill::app {

ConvertFolderDialog::ConvertFolderDialog(QWidget* parent, const ConvertDialogState& state)
    : FolderBrowser(parent, Text(msg::kConvertFolderTitle), Text(msg::kConvertFolderPrompt),
                    QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kConvertFormats)))),
      state_(state) {
  setObjectName(QStringLiteral("convertFolderDialog"));
  to_ov2_ = new QRadioButton(Text(msg::kConvertToOv2), this);
  to_ov2_->setObjectName(QStringLiteral("convertToOv2"));
  convert_to_ = new QRadioButton(Text(msg::kConvertTo), this);
  convert_to_->setObjectName(QStringLiteral("convertTo"));
  targets_ = new QComboBox(this);
  targets_->setObjectName(QStringLiteral("convertTarget"));
  targets_->setFixedWidth(100);
  for (const std::u16string& text : ConvertDialogState::TargetTexts()) targets_->addItem(Q(text));
  // The list is filled first, so the stored target index has an item to select.
  targets_->setCurrentIndex(state_.request().target_index);
  ExtraControls()->addWidget(to_ov2_);
  ExtraControls()->addWidget(convert_to_);
  ExtraControls()->addWidget(targets_);
  (state_.request().to_ov2 ? to_ov2_ : convert_to_)->setChecked(true);
  // Sets the list's enabled state from the loaded state before any click happens.
  RefreshTargetList();
  SetFolder(Q(state_.request().folder));

  connect(to_ov2_, &QRadioButton::clicked, this, [this] {
    state_.ChooseToOv2();
    RefreshTargetList();
  });
  connect(convert_to_, &QRadioButton::clicked, this, [this] {
    state_.ChooseTarget(targets_->currentIndex());
    RefreshTargetList();
    // Choosing the other direction is choosing a format.
    targets_->setFocus();
    targets_->showPopup();
  });
}

void ConvertFolderDialog::RefreshTargetList() { targets_->setEnabled(state_.TargetListEnabled()); }

ConvertDialogState ConvertFolderDialog::State() const {
  ConvertDialogState state = state_;
  state.SetFolder(U(Folder()));
  // The list's selection is kept for the next run even when converting to .ov2.
  state.ChooseTarget(targets_->currentIndex());
  // This is applied after ChooseTarget, so the .ov2 direction wins whenever its button is checked.
  if (to_ov2_->isChecked()) state.ChooseToOv2();
  return state;
}

}  // namespace quill::app
