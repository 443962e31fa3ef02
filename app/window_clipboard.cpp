// The window's clipboard commands: cut, copy, paste, and the coordinates as text.
#include <QApplication>

#include "app/main_window.h"
#include "editing/clipboard_block.h"
#include "editing/clipboard_commands.h"
#include "shell/command_table.h"

namespace quill::app {

// Each clipboard command is registered through with_clipboard, which builds a fresh context from
// the window's clipboard, prompter and current progress at every run and shows the wait cursor
// while it runs.
void MainWindow::RegisterClipboardCommands() {
  const auto with_clipboard = [this](int command, auto run) {
    handlers_.Register(command, [this, run] {
      ClipboardCommandContext ctx{clipboard_, prompter_, progress_.get()};
      QApplication::setOverrideCursor(Qt::WaitCursor);
      run(doc_, ctx);
      QApplication::restoreOverrideCursor();
    });
  };
  with_clipboard(cmd::kCut, CutRowsCommand);
  with_clipboard(cmd::kCopy, [](Document& doc, ClipboardCommandContext& ctx) { CopyRowsCommand(doc, ctx); });
  with_clipboard(cmd::kPaste, PasteRowsCommand);
  with_clipboard(cmd::kCopyCoordinates, CopyCoordinatesCommand);
  with_clipboard(cmd::kPasteCoordinates, PasteCoordinatesCommand);
}

// The command states learn whether the clipboard holds a block in this document kind's own format,
// a route-editor block, or text.
void MainWindow::AddClipboardState(CommandContext& c) const {
  c.clipboard_has_poi = clipboard_.HasFormat(OwnBlockFormat(doc_.kind));
  c.clipboard_has_route_editor = clipboard_.HasFormat(kRouteEditorBlockFormat);
  c.clipboard_has_text = clipboard_.HasText();
}

}  // namespace quill::app
