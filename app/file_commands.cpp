/*
 * Registers the main window's file commands, each of which forwards to the file dispatcher. Also
 * handles the dispatcher's events: the wait cursor, restarting the autosave timer, and the resets
 * needed when a new document replaces the old one.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>

#include "app/map_view_host.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "shell/command_table.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "editing/base_points.h"

namespace quill::app {

void MainWindow::RegisterFileCommands() {
  handlers_.Register(cmd::kNew, [this] { dispatch_->NewDocument(); });
  handlers_.Register(cmd::kOpen, [this] { dispatch_->Open(); });
  handlers_.Register(cmd::kSave, [this] { dispatch_->Save(); });
  handlers_.Register(cmd::kSaveAs, [this] { dispatch_->SaveAs(); });
  handlers_.Register(cmd::kImport, [this] { dispatch_->Import(); });
  handlers_.Register(cmd::kExport, [this] { dispatch_->Export(); });
  // Exit is registered with AfterRun::kNothing; the other file commands take the default.
  handlers_.Register(cmd::kExit, [this] { close(); }, AfterRun::kNothing);
  for (int command = cmd::kRecentFirst; command <= cmd::kRecentLast; ++command) {
    // Recent entries are numbered from 1: kRecentFirst opens entry 1, and kRecentFirst + 2 opens
    // entry 3.
    const int number = command - cmd::kRecentFirst + 1;
    handlers_.Register(command, [this, number] { dispatch_->OpenRecent(number); });
  }
}

void MainWindow::OpenAtStartUp(const QString& command_line_path) {
  // A relative command-line path is made absolute against the current directory; when no path is
  // given it stays empty.
  const QString path = command_line_path.isEmpty() ? QString() : QFileInfo(command_line_path).absoluteFilePath();
  dispatch_->OpenAtStartup(U(path), settings_.option(kOpenLast));
  AfterCommand();
}

// ---- File dispatch events ----

void MainWindow::SetWaitCursor(bool on) {
  // Qt's override cursors stack, so each SetWaitCursor(true) needs exactly one
  // SetWaitCursor(false) to undo it.
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWindow::RestartAutosaveTimer() {
  backup_timer_.stop();
  // Minutes become milliseconds, so an interval of 5 gives 300000 ms. With backups off, the timer
  // stays stopped.
  if (file_options_.backup_file) backup_timer_.start(AutosaveIntervalMinutes(file_options_) * 60 * 1000);
}

void MainWindow::DocumentReplaced() {
  // A picture from the device belonged to the document that went.
  device_icon_ = QPixmap();
  last_icon_kind_ = -1;
  UpdateColumnTitles();
  ApplyColumnLayout();
  // The sort mark and the header's indicator are cleared because the new rows have not been
  // sorted.
  sort_mark_column_ = -1;
  view_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  model_->Resync();
  AfterCommand();
  // A shown map changes to the new document's rows.
  if (map_view_->shown()) RunWithinCommand(cmd::kGoogleMaps);
}

void MainWindow::InsertAutoBasePoint(Document& doc) {
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  // The settings file is read fresh and written back only when inserting the base point changed
  // it.
  profile.Load(path);
  quill::InsertAutoBasePoint(doc, settings_, profile, file_state_.favourites_document);
  if (profile.changed()) profile.Save(path);
}

}  // namespace quill::app
