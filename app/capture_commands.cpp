/*
 * Runs the device captures command. It reads the device's base URL from the settings and opens an
 * HTTP link whose wait callback keeps pumping the window's messages. It then repeats a pass of
 * listing, dialog and action for as long as a pass asks for a refresh and reports no message. A
 * pass either saves the dialog's choices to the profile and copies the chosen captures, or deletes
 * everything on the device and asks to list again. A message id left at the end is shown in a
 * single information box.
 */
#include "app/capture_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/capture_dialog.h"
#include "app/device_watcher.h"
#include "app/main_window.h"
#include "app/qt_platform.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/profile.h"
#include "core/progress.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "device/capture_session.h"
#include "device/device_scratch.h"
#include "net/curl_http_client.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {

// The device needs a moment after deleting; the window keeps painting meanwhile.
void SettlePainting(StatusPanel& status) {
  // Waits one second in 20 ms steps, pumping messages between sleeps so the window keeps
  // repainting.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1000) {
    status.PumpMessages(false);
    QThread::msleep(20);
  }
}

// Scoped override cursor: the destructor restores it on every way out of the enclosing block.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// One pass: list, show the dialog, act on its answer. The outcome, and the message to
// show at the end (0 none).
struct Pass {
  int outcome = CaptureDialog::kCancel;
  int message_id = 0;
  std::u16string message_arg;
};

Pass RunPass(const CaptureCommandHost& host, DeviceLink& link, const DeviceScratch& scratch) {
  Pass pass;
  StatusPanel& status = *host.status;
  DeviceCaptures found;
  {
    // The cursor's block ends before the dialog opens, so the dialog is not shown under a wait
    // cursor.
    WaitCursor cursor;
    status.ShowStatusText(ShapeStatusText(LoadText(msg::kReadingDeviceListing)));
    found = ReadDeviceCaptures(link, scratch.File("capture"));
  }
  // A listing failure returns with the outcome still kCancel, so the command loop stops and the
  // message is shown.
  if (found.message_id != 0) {
    pass.message_id = found.message_id;
    return pass;
  }
  const auto settings_file = PathFromText(U(host.settings_path));
  Profile settings;
  settings.Load(settings_file);
  CaptureDialog dialog(host.parent, CaptureDialogState(found.kind, found.captures, found.native, settings),
                       *host.prompter);
  pass.outcome = dialog.exec();
  if (pass.outcome == CaptureDialog::kCopy) {
    // The dialog's choices are written to the profile before copying, so they are kept even when
    // the copy fails.
    EditProfileFile(settings_file, [&dialog](Profile& p) { dialog.state().Save(p); });
    WaitCursor cursor;
    const CaptureCopyResult result = CopyCaptures(link, found.kind, dialog.chosen(), dialog.state().Request(),
                                                  scratch.File("capture"), *host.prompter, status);
    pass.message_id = result.message_id;
    pass.message_arg = result.message_arg;
  } else if (pass.outcome == CaptureDialog::kDeleteAll) {
    status.ShowStatusText(ShapeStatusText(LoadText(msg::kDeletingDeviceFiles)));
    status.ShowBusyBar();
    // The other copies are told the device is away for the duration of the delete; broadcast may
    // be empty.
    if (host.broadcast) host.broadcast(false);
    pass.message_id = link.DeleteCaptures([&status] { SettlePainting(status); });
    if (host.broadcast) host.broadcast(true);
    status.ShowProgressBar(-1);
    // A clean delete turns the outcome into kRefresh, so the command lists the device again; a
    // failed delete keeps kDeleteAll, and its message ends the loop.
    if (pass.message_id == 0) pass.outcome = CaptureDialog::kRefresh;
  }
  return pass;
}

}  // namespace

void RunCaptureCommand(const CaptureCommandHost& host) {
  Profile settings;
  settings.Load(PathFromText(U(host.settings_path)));
  const std::optional<std::string> base = DeviceBaseUrl(settings);
  DeviceScratch scratch;
  Pass pass;
  if (!base) {
    pass.message_id = msg::kDeviceConnectFailed;
  } else if (!scratch.ok()) {
    pass.message_id = msg::kFileSystemError;
  } else {
    // the window keeps painting while the device answers
    StatusPanel* status = host.status;
    // The status pointer is captured by value, so the callback can pump messages while requests
    // wait for the device.
    CurlHttpClient http([status] { return status->PumpMessages(false); }, DeviceHttpTimeouts());
    DeviceLink link(http, *base);
    // Only a refresh with no message loops again: a refresh that carries a message stops and shows
    // it, and kCopy or kCancel stop at once.
    do {
      pass = RunPass(host, link, scratch);
    } while (pass.outcome == CaptureDialog::kRefresh && pass.message_id == 0);
  }
  if (pass.message_id != 0) host.prompter->Ask(pass.message_id, pass.message_arg, Buttons::Ok, MessageIcon::Information);
}

void MainWindow::RegisterCaptureCommands() {
  handlers_.Register(cmd::kDumpDevice, [this] {
    RunCaptureCommand({this, &prompter_, status_, settings_path_,
                       [this](bool connected) { device_watcher_->Broadcast(connected); }});
    doc_.status_reset = true;
  });
}

}  // namespace quill::app
