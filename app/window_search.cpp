// The window's find and replace commands and their dialogs.
#include "app/main_window.h"
#include "app/search_dialog.h"
#include "editing/find_replace.h"
#include "shell/command_table.h"

namespace quill::app {

// Binds the search commands to handlers that share search_. Find and replace show the dialog first
// (true asks for replace mode) and act only when it returns true.
void MainWindow::RegisterSearchCommands() {
  handlers_.Register(cmd::kFind, [this] {
    if (RunSearchDialog(this, search_, false)) FindCommand(doc_, search_);
  });
  // The next commands skip the dialog and reuse the last dialog's settings.
  handlers_.Register(cmd::kFindNext, [this] { FindNextCommand(doc_, search_); });
  handlers_.Register(cmd::kReplace, [this] {
    if (RunSearchDialog(this, search_, true)) ReplaceCommand(doc_, search_, progress_.get());
  });
  handlers_.Register(cmd::kReplaceNext, [this] { ReplaceNextCommand(doc_, search_); });
}

}  // namespace quill::app
