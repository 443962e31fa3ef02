/*
 * Builds one window's table and map splitter and drives its map page. ShowPage writes the page
 * into a private file and registers it with the shared profile under this window's own host. It
 * also registers the tile origin and loads the page under a fresh query. loaded_ gates RunScript
 * and Poll: a successful load of the visible panel sets it, and each ShowPage and Close clear it.
 * loads_ ties each Poll answer to the load it was asked of.
 */
#include "app/map_view_host.h"

#include <QDir>
#include <QPointer>
#include <QWebEngineProfile>

#include "app/map_key_guard.h"
#include "app/map_panel.h"
#include "app/map_request_filter.h"
#include "app/map_splitter.h"
#include "app/map_url_scheme.h"
#include "app/map_web_profile.h"
#include "app/qt_text.h"
#include "core/string_ids.h"

namespace quill::app {

namespace {

// Hosts run w1, w2 and on through the run and are never reused, so no two windows share a page
// entry.
QString NextPageHost() {
  static int windows = 0;
  return QStringLiteral("w%1").arg(++windows);
}

// Leaflet and its marker clusters, among the program's resources ("quillmap:").
QString MapLibraryFolder() {
  const QStringList roots = QDir::searchPaths(QStringLiteral("quillmap"));
  // With no "quillmap" search path the folder is empty and no library file is served.
  return roots.isEmpty() ? QString() : roots.first() + QStringLiteral("/leaflet");
}

}  // namespace

MapViewHost::MapViewHost(QWidget* table, const QString& temp_folder, QObject* parent)
    : QObject(parent), host_(NextPageHost()) {
  // A name nobody can guess, in the private folder, for the whole run.
  if (!temp_folder.isEmpty()) page_file_ = std::make_unique<PrivateTempFile>("map", ".html", temp_folder.toStdString());
  splitter_ = new MapSplitter;
  panel_ = new MapPanel;
  // Both minimums match the limits SetRightWidth clamps to.
  table->setMinimumWidth(kMapMinSideWidth);
  panel_->setMinimumWidth(kMapMinSideWidth);
  splitter_->addWidget(table);
  splitter_->addWidget(panel_);
  // Resizing the window changes the table's width; the panel keeps its own.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  panel_->hide();
  keys_ = new MapKeyGuard(panel_);
  connect(panel_, &MapPanel::hoverText, this, &MapViewHost::hoverText);
  connect(panel_, &MapPanel::loadFinished, this, [this](bool ok) {
    // Results while hidden, such as the blank page Close loads, leave loaded_ alone and report
    // nothing.
    if (!panel_->isVisible()) return;
    loaded_ = ok;
    if (!ok) emit loadFailed();
  });
  connect(panel_, &MapPanel::pageDied, this, [this] {
    if (panel_->isVisible()) emit loadFailed();
  });
  connect(splitter_, &MapSplitter::doubleClicked, this, &MapViewHost::closeRequested);
  connect(splitter_, &MapSplitter::highlightChanged, this, &MapViewHost::splitterHighlight);
}

MapViewHost::~MapViewHost() {
  // The shared handler outlives the window, so this host's page entry is withdrawn here.
  if (!page_path().isEmpty()) SharedMapWebProfile().scheme->SetPageFile(host_, {});
}

QString MapViewHost::page_path() const {
  return page_file_ ? QString::fromStdString(page_file_->path().string()) : QString();
}

bool MapViewHost::shown() const { return panel_->isVisible(); }

int MapViewHost::ShowPage(std::string_view page, std::optional<int> saved_width, const QString& tile_template) {
  // Without a temp folder there is no page file, so the map cannot be shown.
  if (!page_file_) return msg::kWriteFailed;
  if (const int error = page_file_->Write(page); error != 0) return error;
  MapWebProfile& web = SharedMapWebProfile();
  web.scheme->SetLibraryFolder(MapLibraryFolder());
  web.scheme->SetPageFile(host_, page_path());
  // The filter is shared, so the last ShowPage of any window sets the tile origin for every map
  // page.
  web.filter->SetTileOrigin(TileOriginOf(tile_template));
  if (!panel_->isVisible()) {
    panel_->show();
    // Only the first showing sets the width; width_set_ also lets Width report one.
    if (!width_set_) {
      width_set_ = true;
      splitter_->SetRightWidth(saved_width.value_or(splitter_->width() / 2));
    }
  }
  // Nothing reaches the page until the new load finishes. An answer still pending from the old
  // page is dropped by its load number, so the wait flag is cleared.
  loaded_ = false;
  poll_waiting_ = false;
  QUrl url;
  url.setScheme(QString::fromLatin1(kMapScheme));
  url.setHost(host_);
  url.setPath(MapSchemeHandler::PageUrlPath());
  // A new address for every load, so no cached copy of an earlier page is shown.
  url.setQuery(QStringLiteral("load=%1").arg(++loads_));
  panel_->Load(url);
  return 0;
}

void MapViewHost::Close() {
  // Focus goes to the table first, so it does not stay in a hidden widget.
  if (panel_->HasFocusInside()) splitter_->widget(0)->setFocus();
  // The width is kept for Width while the panel is hidden.
  if (panel_->isVisible()) closed_width_ = splitter_->sizes().value(1);
  loaded_ = false;
  poll_waiting_ = false;
  panel_->Blank();
  panel_->hide();
}

void MapViewHost::RunScript(const QString& script) {
  if (loaded_ && panel_->isVisible()) panel_->RunScript(script);
}

void MapViewHost::Poll(std::function<void(const QString&)> answer) {
  if (!loaded_ || !panel_->isVisible() || poll_waiting_) return;
  poll_waiting_ = true;
  // If ShowPage runs before the answer arrives, loads_ has moved on and the answer is dropped.
  const int load = loads_;
  // QPointer lets the callback see that the host has been deleted.
  QPointer<MapViewHost> self(this);
  panel_->RunScript(QStringLiteral("typeof GetGoogleMaps === 'function' ? String(GetGoogleMaps()) : ''"),
                    [self, load, answer](const QVariant& result) {
                      // An answer from a page that has since been replaced is dropped.
                      if (!self || self->answers_dropped_ || load != self->loads_) return;
                      self->poll_waiting_ = false;
                      answer(result.toString());
                    });
}

std::optional<int> MapViewHost::Width() const {
  if (!width_set_) return std::nullopt;
  const int width = panel_->isVisible() ? splitter_->sizes().value(1) : closed_width_;
  // A width of zero is reported as none.
  return width > 0 ? std::optional<int>(width) : std::nullopt;
}

}  // namespace quill::app
