#include <QUuid>

#include "app/cell_editor.h"
#include "app/main_window.h"
#include "app/map_earth.h"
#include "app/map_view_host.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/progress.h"
#include "core/string_ids.h"
#include "online/earth_handoff.h"
#include "shell/command_table.h"

namespace quill::app {

void MainWindow::RegisterMapCommands() {
  earth_ = new EarthLauncher(this);
  connect(earth_, &EarthLauncher::availabilityKnown, this, [this] { UpdateCommandStates(); });
  handlers_.Register(cmd::kGoogleEarth, [this] { ShowInGoogleEarth(); });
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

void MainWindow::CloseMap() {
  map_view_->Close();
  doc_.status_reset = true;
}

void MainWindow::ShowInGoogleEarth() {
  if (earth_path_.isEmpty()) {
    if (TempFolder().isEmpty()) return;
    earth_path_ = TempFolder() + QStringLiteral("/earth-%1.kml").arg(QUuid::createUuid().toString(QUuid::Id128));
  }
  const int error = WriteEarthHandoff(doc_, earth_path_.toStdString(), progress_.get());
  progress_->EndProgress();
  doc_.status_reset = true;
  if (error != 0) {
    prompter_.Ask(error, file_state_.title, Buttons::Ok, MessageIcon::Warning);
    return;
  }
  // A program that does not start is not reported.
  earth_->Open(earth_path_);
}

void MainWindow::MapTick() {}

}  // namespace quill::app
