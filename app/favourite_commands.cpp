/*
 * Wires the main window's favourites commands. One opens a device favourites file found in a
 * folder chosen with FavouritesBrowser. The other hands the selected row's URL to the desktop's
 * handler program. FavouriteHandler is built once, at registration, from an environment lookup and
 * the xdg-mime check, and AddFavourite does nothing while it holds no value.
 */
#include <QDir>
#include <QProcess>

#include <cstdlib>

#include "app/favourites_browser.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "core/settings_path.h"
#include "device/favourite_folder.h"
#include "device/favourite_url.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {

// The desktop's default application for the service's URL scheme, asked once.
bool DesktopHasFavouriteHandler() {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("x-scheme-handler/tomtomhome")});
  // A query still running after 2 s is killed and counts as no handler, so the check waits at most
  // about 2.5 s.
  if (!query.waitForFinished(2000)) {
    query.kill();
    query.waitForFinished(500);
    return false;
  }
  // A handler counts as registered only on a normal exit with code 0 and a non-blank answer.
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void MainWindow::RegisterFavouriteCommands() {
  favourite_handler_ = FavouriteHandler([](const char* key) { return std::getenv(key); }, DesktopHasFavouriteHandler);
  handlers_.Register(cmd::kOpenFavourites, [this] { OpenFavouritesFolder(); });
  handlers_.Register(cmd::kAddFavourite, [this] { AddFavourite(); });
}

void MainWindow::OpenFavouritesFolder() {
  // An unsaved document must be dealt with first; a refused save prompt ends the command before
  // the browser opens.
  if (doc_.modified && !dispatch_->SavePrompt()) return;
  FavouritesBrowser browser(this, favourites_folder_.isEmpty() ? QDir::homePath() : favourites_folder_,
                            file_state_.favourites_include_home);
  if (browser.exec() != QDialog::Accepted) return;
  favourites_folder_ = browser.Folder();
  // The folder is looked up again here because the browser checked it only at the moment OK was
  // pressed.
  const auto file = FindMapSettings(PathFromText(U(favourites_folder_)));
  if (!file) return;  // taken away since OK was pressed
  // The title is refreshed only when the favourites file actually opened.
  if (OpenFavourites(*dispatch_, file_state_, *file, browser.IncludeHome())) doc_.title_refresh = true;
}

// The URL goes to the handler as one argument, never through a shell.
void MainWindow::AddFavourite() {
  const int row = doc_.table.FirstSelected();
  if (!favourite_handler_ || !CanBeFavourite(doc_, row)) return;
  QProcess::startDetached(QString::fromStdString(*favourite_handler_),
                          {QString::fromStdString(FavouriteUrl(doc_, row))});
}

}  // namespace quill::app
