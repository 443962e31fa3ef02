/*
 * Connects the map panel and the Google Earth hand-off to the main window. RegisterMapCommands
 * makes the launcher, a MapWindowView over the panel and a MapHost over the document, registers
 * both commands and wires the panel's signals. ShowMap builds a page from the document and
 * settings and shows it. From then on, each tick polls the page for messages, hands them to
 * MapHost, and sends the table's selection once it has rested. ShowInGoogleEarth writes the
 * document to one private KML file in the temporary folder and hands it to the launcher.
 */
#include <QApplication>

#include "app/cell_editor.h"
#include "app/main_window.h"
#include "app/map_earth.h"
#include "app/map_view_host.h"
#include "app/map_window_view.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/progress.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "online/map_earth_handoff.h"
#include "online/map_hover_text.h"
#include "online/map_page.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {

// Moving through five rows with the arrow keys restarts this wait each time, so only the last row
// reaches the map.
constexpr int kSelectionSettleMs = 750;

}  // namespace

void MainWindow::RegisterMapCommands() {
  earth_ = new EarthLauncher(this);
  // The Earth command's enabled state depends on the launcher, so states are refreshed when its
  // answer arrives.
  connect(earth_, &EarthLauncher::availabilityKnown, this, [this] { UpdateCommandStates(); });
  map_window_view_ = std::make_unique<MapWindowView>(
      map_view_, editor_, [this](int row, int column) { BeginEditAt(row, column); }, [this] { CloseMap(); });
  map_host_ = std::make_unique<MapHost>(doc_, *map_window_view_);
  handlers_.Register(cmd::kGoogleMaps, [this] { ShowMap(); });
  handlers_.Register(cmd::kGoogleEarth, [this] { ShowInGoogleEarth(); });
  connect(map_view_, &MapViewHost::loadFailed, this, [this] {
    CloseMap();
    prompter_.Ask(msg::kMapUnavailable, {}, Buttons::Ok, MessageIcon::Information);
  });
  connect(map_view_, &MapViewHost::closeRequested, this, [this] { CloseMap(); });
  connect(map_view_, &MapViewHost::hoverText, this, &MainWindow::ShowMapHover);
  connect(map_view_, &MapViewHost::splitterHighlight, this, [this](bool on) {
    if (on && !editor_->IsOpen()) status_->ShowStatusText(ShapeStatusText(LoadText(msg::kDoubleClickClosesMap)));
    // Turning the highlight off lets the next tick restore the Ready text.
    if (!on) doc_.status_reset = true;
  });
  // The map follows the table's selection once it has rested; at once while the
  // left button is down (a click, not arrowing through the rows).
  map_settle_timer_.setSingleShot(true);
  connect(&map_settle_timer_, &QTimer::timeout, this, &MainWindow::MapSelectionMoved);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!map_view_->shown()) return;
    // A left button press sends at once, since a delay of 0 makes the timer fire on the next event
    // loop pass.
    map_settle_timer_.start(QApplication::mouseButtons() & Qt::LeftButton ? 0 : kSelectionSettleMs);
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
  // The page opens at the map width saved in the settings, with the tile address passed when the
  // options give one.
  const int error = map_view_->ShowPage(page.html, settings_.window.ie_pane,
                                        QString::fromStdString(options.tile_url.value_or(std::string())));
  doc_.status_reset = true;
  if (error != 0) {
    // On failure the page path is passed to the prompter and no page state is kept.
    prompter_.Ask(error, U(map_view_->page_path()), Buttons::Ok, MessageIcon::Information);
    return;
  }
  map_host_->PageLoaded(page.marker_rows);
  // A fresh page has not selected anything yet.
  map_reported_row_ = -1;
  if (page.first_row >= 0) doc_.view().ShowRow(page.first_row);
}

void MainWindow::CloseMap() {
  map_settle_timer_.stop();
  map_host_->PageClosed();
  map_view_->Close();
  doc_.status_reset = true;
}

void MainWindow::MapTick() {
  if (!map_view_->shown()) return;
  map_view_->Poll([this](const QString& text) { MapAnswered(text); });
  map_host_->Tick();
  // Nothing is sent while the settle timer waits or a command runs.
  if (!map_settle_timer_.isActive() && !doc_.busy.busy()) map_host_->SendSelection();
}

void MainWindow::MapAnswered(const QString& text) {
  if (text.isEmpty()) return;
  const bool was_ready = map_host_->ready();
  map_host_->Receive(text.toStdString());
  if (!map_view_->shown()) return;  // the page could not start
  // When the host was already ready, this message came from the page selecting a row; that row is
  // noted so that it is not sent back.
  if (was_ready) map_reported_row_ = doc_.table.FirstSelected();
  if (!doc_.busy.busy()) AfterCommand();
  // Ask again at once: the page may hold more messages (two quick actions).
  map_view_->Poll([this](const QString& next) { MapAnswered(next); });
}

void MainWindow::MapSelectionMoved() {
  // The row the page itself just selected is not sent back to it.
  const int row = doc_.table.FirstSelected();
  // After one skip the noted row is forgotten, so a later move to the same row is sent again.
  if (row >= 0 && row == map_reported_row_) return;
  map_reported_row_ = -1;
  map_host_->SelectionChanged();
  if (!doc_.busy.busy()) map_host_->SendSelection();
}

void MainWindow::ShowMapHover(const QString& text) {
  if (editor_->IsOpen()) return;
  const MapHoverText shown = map_hover_.For(U(text));
  doc_.status_reset = shown.status_reset;
  if (shown.show) status_->ShowStatusText(ShapeStatusText(shown.text));
}

void MainWindow::ShowInGoogleEarth() {
  if (TempFolder().isEmpty()) return;
  // The hand-off file is made once and rewritten on each use.
  if (!earth_file_) earth_file_ = std::make_unique<PrivateTempFile>("earth", ".kml", TempFolder().toStdString());
  const int error = WriteEarthHandoff(doc_, *earth_file_, progress_.get());
  // The progress display is ended whether or not the write failed.
  progress_->EndProgress();
  doc_.status_reset = true;
  if (error != 0) {
    prompter_.Ask(error, file_state_.title, Buttons::Ok, MessageIcon::Warning);
    return;
  }
  // A program that does not start is not reported.
  earth_->Open(QString::fromStdString(earth_file_->path().string()));
}

}  // namespace quill::app
