#pragma once
// Dialog 6001: the POI sets on the device, to open one, delete one or list them again.
// It draws the dialog state and forwards the clicks; every name is shown as plain text.
#include <QDialog>
#include <QHash>
#include <QIcon>

#include "device/device_file_commands.h"
#include "device/open_device_dialog_state.h"

class QPushButton;
class QTreeWidget;

namespace quill::app {

class OpenDeviceDialog : public QDialog {
  Q_OBJECT

 public:
  // `link` fetches the sets' pictures into `scratch`; `settings_file` keeps the size.
  OpenDeviceDialog(QWidget* owner, const DeviceListing& listing, DeviceLink* link, const DeviceScratch* scratch,
                   QString settings_file);

  OpenDeviceChoice Choice() const { return choice_; }
  const OpenDeviceDialogState& state() const { return state_; }

 protected:
  void done(int result) override;

 private:
  void LoadIcons(DeviceLink& link, const DeviceScratch& scratch);
  void Fill();
  void RefreshButtons();
  int SelectedRow() const;
  void HeaderClicked(int column);
  void Finish(OpenDeviceChoice::Action action);
  void AskDelete();

  OpenDeviceDialogState state_;
  QString settings_file_;
  QHash<QString, QIcon> icons_;  // by set name
  QIcon default_icon_;
  QIcon favourites_icon_;
  QTreeWidget* list_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* cancel_ = nullptr;
  OpenDeviceChoice choice_;
};

}  // namespace quill::app
