#pragma once
// The folder browser of the folder conversion: the direction and the target format on
// the buttons' line.
#include "app/folder_browser.h"
#include "device/convert_dialog_state.h"

class QComboBox;
class QRadioButton;

namespace quill::app {

class ConvertFolderDialog : public FolderBrowser {
  Q_OBJECT

 public:
  ConvertFolderDialog(QWidget* parent, const ConvertDialogState& state);
  // The choices once the dialog was accepted.
  ConvertDialogState State() const;

  QRadioButton* to_ov2_button() const { return to_ov2_; }
  QRadioButton* convert_to_button() const { return convert_to_; }
  QComboBox* target_list() const { return targets_; }

 private:
  void RefreshTargetList();

  ConvertDialogState state_;
  QRadioButton* to_ov2_ = nullptr;
  QRadioButton* convert_to_ = nullptr;
  QComboBox* targets_ = nullptr;
};

}  // namespace quill::app
