#pragma once
// Dialog 6013 "QuickGPSfix": draws the update machine's state and forwards the
// buttons; the 500 ms timer runs one step per tick while the machine is busy.
#include <QDialog>
#include <QTimer>

#include "device/ephemeris_dialog_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quill::app {

class EphemerisDialog : public QDialog {
  Q_OBJECT

 public:
  // `busy_shown` is told whether the machine runs, for the status bar's busy bar.
  EphemerisDialog(QWidget* parent, EphemerisDialogState::Services services, std::function<void(bool)> busy_shown);

  EphemerisDialogState& state() { return state_; }
  QLabel* status_label() const { return status_; }
  QPushButton* retry_button() const { return retry_; }
  QPushButton* save_button() const { return save_; }
  QPushButton* cancel_button() const { return cancel_; }
  QComboBox* drive_list() const { return drives_; }
  QLineEdit* folder_field() const { return folder_; }
  QRadioButton* global_locate_button() const { return global_locate_; }
  QRadioButton* sirf_button() const { return sirf_; }

  // Media came or went.
  void DrivesChanged();

 public slots:
  void reject() override;

 private:
  void Tick();
  void Refresh();
  void FillDriveList();

  EphemerisDialogState state_;
  std::function<void(bool)> busy_shown_;
  QTimer timer_;
  bool ticking_ = false;
  QLabel* status_ = nullptr;
  QRadioButton* global_locate_ = nullptr;
  QRadioButton* sirf_ = nullptr;
  QLabel* save_in_ = nullptr;
  QComboBox* drives_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* retry_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quill::app
