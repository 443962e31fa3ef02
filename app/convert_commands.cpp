/*
 * Wires up the folder-conversion command. The handler reads the settings profile and seeds the
 * dialog from it, passing the home folder as well. If the dialog is accepted, it writes the
 * choices back to the profile and then runs the conversion under a wait cursor.
 */
#include <QDir>

#include "app/convert_folder_dialog.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "device/batch_conversion.h"
#include "shell/command_table.h"

namespace quill::app {

void MainWindow::RegisterConvertCommands() {
  handlers_.Register(cmd::kConvertFormats, [this] { ConvertFolderOfFiles(); });
}

void MainWindow::ConvertFolderOfFiles() {
  const auto settings_file = PathFromText(U(settings_path_));
  Profile profile;
  profile.Load(settings_file);
  ConvertFolderDialog dialog(this, ConvertDialogState::Load(profile, U(QDir::homePath())));
  if (dialog.exec() != QDialog::Accepted) return;
  const ConvertDialogState state = dialog.State();
  // The choices are saved before converting, so they are kept however the conversion ends.
  EditProfileFile(settings_file, [&state](Profile& p) { state.Save(p); });

  SetWaitCursor(true);
  ConvertFolder(state.request(), doc_.display, file_options_, prompter_, *status_);
  SetWaitCursor(false);
  doc_.status_reset = true;
}

}  // namespace quill::app
