#include "app/main_window.h"

#include <new>

#include "app/cell_editor.h"
#include "app/selection_sync.h"
#include "shell/command_states.h"
#include "core/string_ids.h"

namespace quill::app {

bool MainWindow::CommitOpenEdit() {
  if (!editor_->IsOpen()) return true;
  return editor_->Commit();
}

void MainWindow::RunCommand(int command) {
  // A command that pumps messages (a save, a sort) lets keys and clicks through;
  // none of them may start another command in its middle.
  if (doc_.busy.busy()) return;
  if (!CommitOpenEdit()) return;
  selection_->TableFromView();
  {
    BusyScope busy(doc_.busy);
    RunWithinCommand(command);
  }
  // What the command changed reaches the map in one call, held page messages after it.
  if (map_host_) map_host_->Tick();
}

void MainWindow::RunWithinCommand(int command) {
  if (!CommandEnabled(command)) return;
  // Long commands show their button pressed while they run.
  struct Pressed {
    MainWindow* window;
    int command;
    ~Pressed() { window->PressButton(command, false); }
  } pressed{this, command};
  PressButton(command, true);
  std::optional<AfterRun> after = AfterRun::kRefresh;
  try {
    after = handlers_.Run(command);
  } catch (const std::bad_alloc&) {
    // Whatever the command finished stays as its own undo step (its guard saw to
    // that); the window lives on.
    prompter_.Ask(msg::kFileOutOfMemory, file_state_.title, Buttons::Ok, MessageIcon::Warning);
  }
  if (after == AfterRun::kRefresh) AfterCommand();
}

bool MainWindow::CommandEnabled(int command) {
  return handlers_.Has(command) && ComputeCommandState(command, CurrentContext()).enabled;
}

void MainWindow::AfterCommand() {
  selection_->ViewFromTable();
  if (file_menu_ && shown_recent_ != file_state_.recent.entries()) {
    shown_recent_ = file_state_.recent.entries();
    RebuildRecentMenu();
  }
  UpdateCommandStates();
}

}  // namespace quill::app
