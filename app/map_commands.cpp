#include "app/cell_editor.h"
#include "app/main_window.h"
#include "app/map_earth.h"
#include "app/map_view_host.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/progress.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "online/earth_handoff.h"
#include "online/map_page.h"
#include "shell/command_table.h"

namespace quill::app {

void MainWindow::RegisterMapCommands() {
  earth_ = new EarthLauncher(this);
  connect(earth_, &EarthLauncher::availabilityKnown, this, [this] { UpdateCommandStates(); });
  handlers_.Register(cmd::kGoogleMaps, [this] { ShowMap(); });
  handlers_.Register(cmd::kGoogleEarth, [this] { ShowInGoogleEarth(); });
  connect(map_view_, &MapViewHost::loadFailed, this, [this] {
    CloseMap();
    prompter_.Ask(msg::kMapUnavailable, {}, Buttons::Ok, MessageIcon::Information);
  });
  connect(map_view_, &MapViewHost::closeRequested, this, [this] { CloseMap(); });
  connect(map_view_, &MapViewHost::splitterHighlight, this, [this](bool on) {
    if (on && !editor_->IsOpen()) status_->ShowStatusText(ShapeStatusText(LoadText(msg::kDoubleClickClosesMap)));
    if (!on) doc_.status_reset = true;
  });
}

void MainWindow::AddMapState(CommandContext& c) const {
  c.page_file_exists = map_view_->PageFileKnown();
  c.earth_available = earth_->available();
}

void MainWindow::ShowMap() {
  status_->ShowStatusText(ShapeStatusText(LoadText(msg::kShowingMap)));
  Profile profile;
  profile.Load(PathFromText(U(settings_path_)));
  const MapPageOptions options = MapPageOptionsFrom(settings_, profile);
  const MapPage page = BuildMapPage(doc_, options);
  const int error = map_view_->ShowPage(page.html, settings_.window.ie_pane, QString::fromStdString(options.tile_url.value_or(std::string())));
  doc_.status_reset = true;
  if (error != 0) {
    prompter_.Ask(error, U(map_view_->page_path()), Buttons::Ok, MessageIcon::Information);
    return;
  }
  if (page.first_row >= 0) doc_.view().ShowRow(page.first_row);
}

void MainWindow::CloseMap() {
  map_view_->Close();
  doc_.status_reset = true;
}

void MainWindow::ShowInGoogleEarth() {
  if (TempFolder().isEmpty()) return;
  if (!earth_file_) earth_file_ = std::make_unique<PrivateTempFile>("earth", ".kml", TempFolder().toStdString());
  const int error =
      earth_file_->Write([this](OutputFile& out) { return WriteEarthHandoff(doc_, out, progress_.get()); });
  progress_->EndProgress();
  doc_.status_reset = true;
  if (error != 0) {
    prompter_.Ask(error, file_state_.title, Buttons::Ok, MessageIcon::Warning);
    return;
  }
  // A program that does not start is not reported.
  earth_->Open(QString::fromStdString(earth_file_->path().string()));
}

void MainWindow::MapTick() {}

}  // namespace quill::app
