/*
 * Registers the handler that opens the ephemeris dialog, giving it an HTTP client for the service,
 * the resolved endpoint and the drive-listing function. While the dialog is open, the toolbar
 * button stays pressed and the status line shows the updating text. A MountWatcher also passes
 * mount changes to the dialog's drive list. Afterwards the bar is cleared and the button released.
 */
#include <memory>

#include "app/ephemeris_dialog.h"
#include "app/main_window.h"
#include "app/mount_watcher.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/endpoints.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "net/curl_http_client.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {

// The maker's service is on the internet, not on the device's link.
constexpr HttpTimeouts kServiceTimeouts{std::chrono::milliseconds(10000), std::chrono::seconds(20)};

}  // namespace

void MainWindow::RegisterEphemerisCommands() {
  handlers_.Register(cmd::kQuickGpsFix, [this] { UpdateEphemeris(); });
}

void MainWindow::UpdateEphemeris() {
  Profile profile;
  profile.Load(PathFromText(U(settings_path_)));
  CurlHttpClient http(PumpWithEsc(status_), kServiceTimeouts);
  // The last member is left empty because the dialog fills in status_changed itself.
  EphemerisDialogState::Services services{&http, ResolveEndpoint(Endpoint::Ephemeris, profile), MachineDrives, {}};

  PressButton(cmd::kQuickGpsFix, true);
  doc_.status_reset = false;
  status_->ShowStatusText(ShapeStatusText(LoadText(msg::kUpdatingEphemeris)));
  EphemerisDialog dialog(this, std::move(services), [this](bool busy) {
    if (busy) {
      status_->ShowBusyBar();
    } else {
      status_->ShowProgressBar(-1);
    }
  });
  MountWatcher mounts;
  connect(&mounts, &MountWatcher::mountsChanged, &dialog, &EphemerisDialog::DrivesChanged);
  dialog.exec();
  status_->ShowProgressBar(-1);
  PressButton(cmd::kQuickGpsFix, false);
  doc_.status_reset = true;
}

}  // namespace quill::app
