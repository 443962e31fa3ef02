#pragma once
// Dialog 6002 "Arrojar Dispositivo GPS": the device's captures, the folder they go to
// and how they are converted. Draws the capture dialog state and forwards the user's
// changes to it; ends with what the command does next.
#include <QDialog>

#include "device/capture_dialog_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace quill::app {

class QtPrompter;

class CaptureDialog : public QDialog {
  Q_OBJECT

 public:
  enum Outcome { kCancel = 0, kCopy = 1, kDeleteAll = 5055, kRefresh = 5056 };

  CaptureDialog(QWidget* parent, CaptureDialogState state, QtPrompter& prompter);

  const CaptureDialogState& state() const { return state_; }
  // The captures chosen when the dialog ended with kCopy, in list order.
  const std::vector<CaptureItem>& chosen() const { return chosen_; }

  QTreeWidget* capture_list() const { return list_; }
  QLineEdit* folder_field() const { return folder_; }
  QCheckBox* specify_size_box() const { return specify_size_; }
  QSpinBox* width_box() const { return width_; }
  QSpinBox* height_box() const { return height_; }
  QRadioButton* percent_button() const { return percent_; }
  QCheckBox* keep_ratio_box() const { return keep_ratio_; }
  QLabel* result_size_label() const { return result_size_; }
  QComboBox* format_list() const { return formats_; }
  QComboBox* rotation_list() const { return rotations_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* delete_all_button() const { return delete_all_; }

 private:
  void BuildControls();
  void Fill();
  // `typed_in`: the field the user is typing in, left as it is.
  void ShowSizes(QSpinBox* typed_in = nullptr);
  void RefreshButtons();
  void Browse();
  void Accept();
  bool PrepareFolder();

  CaptureDialogState state_;
  QtPrompter& prompter_;
  std::vector<CaptureItem> chosen_;
  bool showing_ = false;  // the fields are being set from the state
  QTreeWidget* list_ = nullptr;
  QCheckBox* timestamp_ = nullptr;
  QPushButton* select_all_ = nullptr;
  QPushButton* delete_all_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QPushButton* browse_ = nullptr;
  QCheckBox* specify_size_ = nullptr;
  QLabel* width_label_ = nullptr;
  QSpinBox* width_ = nullptr;
  QLabel* height_label_ = nullptr;
  QSpinBox* height_ = nullptr;
  QRadioButton* pixels_ = nullptr;
  QRadioButton* percent_ = nullptr;
  QCheckBox* keep_ratio_ = nullptr;
  QLabel* result_size_ = nullptr;
  QComboBox* rotations_ = nullptr;
  QComboBox* formats_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quill::app
