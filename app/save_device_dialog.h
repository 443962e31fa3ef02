#pragma once
// Dialog 6003: which files of the document's set go to the device.
#include <QDialog>
#include <array>

#include "device/save_device_dialog_state.h"

class QCheckBox;
class QPushButton;

namespace quill::app {

class SaveDeviceDialog : public QDialog {
  Q_OBJECT

 public:
  SaveDeviceDialog(QWidget* owner, const std::filesystem::path& document);

  AssociatedFileMask Mask() const { return state_.Mask(); }

 private:
  void RefreshButtons();

  SaveDeviceDialogState state_;
  std::array<QCheckBox*, 5> boxes_{};
  QPushButton* accept_ = nullptr;
};

}  // namespace quill::app
