// Consultar Coordenadas (Alt+Q) and Consultar Direcciones (Alt+A).
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "net/curl_http_client.h"
#include "online/geocode_run.h"
#include "shell/command_table.h"

namespace quill::app {

void MainWindow::RegisterGeocodeCommands() {
  handlers_.Register(cmd::kQueryCoordinates, [this] { RunGeocodeCommand(GeocodeCommand::kCoordinates); });
  handlers_.Register(cmd::kQueryAddresses, [this] { RunGeocodeCommand(GeocodeCommand::kAddresses); });
}

void MainWindow::RunGeocodeCommand(GeocodeCommand command) {
  // The settings file as it is now: the Endpoints section is edited by hand, not by a dialog.
  Profile settings;
  settings.Load(PathFromText(U(settings_path_)));
  // Esc during a request stops the run as Esc between rows does.
  CurlHttpClient http(PumpWithEsc(status_), GeocodeTimeouts());
  SetWaitCursor(true);
  RunGeocode(doc_, command, ResolveGeocoder(settings), {&http, status_, &prompter_, {}});
  SetWaitCursor(false);
  doc_.status_reset = true;
  Tick();
}

}  // namespace quill::app
