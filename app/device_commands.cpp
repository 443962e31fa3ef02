/*
 * Connects the device open and save commands to the window. RegisterDeviceCommands creates the
 * DeviceWatcher from the configured base URL and routes its connection changes to
 * DeviceConnectionChanged. For each run, a command builds an HTTP client, a DeviceLink, scratch
 * storage and a WindowDeviceHost, and hands them to DeviceFileCommands. The host supplies the
 * window's part: the file dialogs, blocking transfers that keep the window painting, the wait
 * cursor, broadcasting the device state, and showing the document's icon.
 */
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <chrono>
#include <future>
#include <thread>

#include "app/device_bitmap_image.h"
#include "app/device_watcher.h"
#include "app/main_window.h"
#include "app/open_device_dialog.h"
#include "app/qt_text.h"
#include "app/save_device_dialog.h"
#include "app/status_panel.h"
#include "core/profile.h"
#include "core/progress.h"
#include "core/settings_path.h"
#include "core/string_table.h"
#include "device/device_file_commands.h"
#include "net/curl_http_client.h"
#include "shell/command_table.h"

namespace quill::app {
namespace {

// The window's side of the device commands.
class WindowDeviceHost : public DeviceCommandHost {
 public:
  WindowDeviceHost(QWidget* owner, StatusPanel& status, DeviceWatcher& watcher, const DeviceScratch& scratch,
                   QString settings_file, std::function<void(const QPixmap&)> show_icon)
      : owner_(owner),
        status_(status),
        watcher_(watcher),
        scratch_(scratch),
        settings_file_(std::move(settings_file)),
        show_icon_(std::move(show_icon)) {}

  // The exec result is not checked here; the command goes by Choice() alone.
  OpenDeviceChoice ChooseDeviceFile(const DeviceListing& listing, DeviceLink& link) override {
    OpenDeviceDialog dialog(owner_, listing, &link, &scratch_, settings_file_);
    dialog.exec();
    return dialog.Choice();
  }
  std::optional<AssociatedFileMask> ChooseFilesToSave(const std::filesystem::path& document) override {
    SaveDeviceDialog dialog(owner_, document);
    // nullopt means the dialog was cancelled; an accepted dialog gives the mask of files to save.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Mask();
  }
  int RunTransfer(int status_id, const std::function<int()>& job) override {
    status_.ShowStatusText(ShapeStatusText(LoadText(status_id)));
    status_.ShowBusyBar();
    // std::launch::async forces a separate thread, so the job never runs deferred inside get().
    std::future<int> done = std::async(std::launch::async, job);
    // The window keeps painting; a transfer cannot be stopped half way.
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) status_.PumpMessages(false);
    // This is reached only after the job has finished, so get() returns its result at once or
    // rethrows the job's exception.
    status_.ShowProgressBar(-1);
    return done.get();
  }
  void BroadcastDeviceState(bool connected) override { watcher_.Broadcast(connected); }
  void SetWaitCursor(bool on) override {
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }
  void ShowDeviceDocumentIcon(const std::filesystem::path& bitmap) override {
    const QImage image = LoadDeviceBitmap(bitmap);
    std::error_code error;
    // The bitmap file is removed whatever the outcome. The error_code overload keeps a failed
    // removal from throwing.
    std::filesystem::remove(bitmap, error);
    // A file that could not be read or decoded leaves the current icon unchanged.
    if (!image.isNull()) show_icon_(QPixmap::fromImage(image));
  }

 private:
  QWidget* owner_;
  StatusPanel& status_;
  DeviceWatcher& watcher_;
  const DeviceScratch& scratch_;
  QString settings_file_;
  std::function<void(const QPixmap&)> show_icon_;
};

}  // namespace

void MainWindow::RegisterDeviceCommands() {
  Profile settings;
  settings.Load(PathFromText(U(settings_path_)));
  // The watcher is parented to the window, so Qt deletes it along with the window.
  device_watcher_ = new DeviceWatcher(DeviceBaseUrl(settings), bus_link_, this);
  connect(device_watcher_, &DeviceWatcher::connectionChanged, this, &MainWindow::DeviceConnectionChanged);
  handlers_.Register(cmd::kOpenDevice, [this] { RunDeviceFileCommand(true); });
  handlers_.Register(cmd::kSaveDevice, [this] { RunDeviceFileCommand(false); });
}

void MainWindow::RunDeviceFileCommand(bool open) {
  Profile settings;
  settings.Load(PathFromText(U(settings_path_)));
  std::optional<std::string> base = DeviceBaseUrl(settings);
  // Without a configured base URL the command stops after an information message, and no request
  // is made.
  if (!base) {
    prompter_.Ask(msg::kDeviceConnectFailed, u"", Buttons::Ok, MessageIcon::Information);
    return;
  }
  const std::thread::id window_thread = std::this_thread::get_id();
  // Requests on the window's thread keep it painted; a transfer's worker only waits.
  CurlHttpClient http(
      [this, window_thread] {
        if (std::this_thread::get_id() == window_thread) status_->PumpMessages(false);
        // This callback always returns false, whereas the watcher's client returns its stopping
        // flag.
        return false;
      },
      DeviceHttpTimeouts());
  DeviceLink link(http, *base);
  DeviceScratch scratch;
  WindowDeviceHost host(this, *status_, *device_watcher_, scratch, settings_path_,
                        [this](const QPixmap& icon) { ShowDeviceDocumentIcon(icon); });
  // The http client, link, scratch and host are all locals, so they live only for this one
  // command.
  DeviceFileCommands commands(doc_, file_state_, *dispatch_, prompter_, *status_, link, scratch, host);
  if (open) {
    commands.OpenFromDevice();
  } else {
    commands.SaveToDevice();
  }
}

void MainWindow::ShowDeviceDocumentIcon(const QPixmap& icon) {
  device_icon_ = icon;
  last_icon_kind_ = -1;
  UpdateDocumentIcon();
}

void MainWindow::DeviceConnectionChanged(bool was_connected, bool connected) {
  // A pressed button on any of the three device commands counts as a device command running.
  const bool device_command_running =
      ButtonPressed(cmd::kOpenDevice) || ButtonPressed(cmd::kDumpDevice) || ButtonPressed(cmd::kSaveDevice);
  // The device went away under its dialog: the dialog and any question over it end
  // as if cancelled, without a message.
  if (was_connected && !connected && device_command_running) {
    // At most 16 modal dialogs are rejected. This keeps the loop finite even if a reject leaves a
    // modal widget active.
    for (int open = 0; open < 16; ++open) {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The loop stops at the first active modal widget that is not a QDialog, or when none is
      // left.
      if (!dialog) break;
      dialog->reject();
    }
  }
  // An open menu would offer the device commands as they were.
  if (was_connected != connected) {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  }
  // This runs on every notification, so command states follow the device even when no dialog was
  // open.
  UpdateCommandStates();
}

}  // namespace quill::app
