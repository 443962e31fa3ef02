#include "app/main_window.h"

#include "app/cell_editor.h"
#include "app/selection_sync.h"
#include "core/command_states.h"

namespace quill::app {

bool MainWindow::CommitOpenEdit() {
  if (!editor_->IsOpen()) return true;
  return editor_->Commit();
}

void MainWindow::RunCommand(int command) {
  if (busy_ > 0) return;
  if (!CommitOpenEdit()) return;
  selection_->TableFromView();
  if (!CommandEnabled(command)) return;
  // Long commands show their button pressed while they run.
  struct Pressed {
    MainWindow* window;
    int command;
    ~Pressed() { window->PressButton(command, false); }
  } pressed{this, command};
  PressButton(command, true);
  if (handlers_.Run(command) == AfterRun::kRefresh) AfterCommand();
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
