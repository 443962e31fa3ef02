#pragma once
// Cut, copy and paste of rows, and copy and paste of one row's coordinates as text.
#include "core/document.h"
#include "core/platform.h"
#include "core/progress.h"

namespace quill {

// What the clipboard commands reach besides the document.
struct ClipboardCommandContext {
  Clipboard& clipboard;
  Prompter& prompter;
  Progress* progress = nullptr;
};

// Copy (1023): the selected rows as a block of the document's format and as text.
// False, after telling the person, when memory or the clipboard failed.
bool CopyRowsCommand(Document& doc, ClipboardCommandContext& ctx);
// Cut (1022): copy, and only when that worked, delete the rows.
void CutRowsCommand(Document& doc, ClipboardCommandContext& ctx);
// Paste (1024): the block of the document's own format, else the route editor's,
// inserted before the first selected row (appended without a selection) as one step.
// A block that fails its checks pastes nothing.
void PasteRowsCommand(Document& doc, ClipboardCommandContext& ctx);
// Copy coordinates (1025) of the first selected row.
void CopyCoordinatesCommand(Document& doc, ClipboardCommandContext& ctx);
// Paste coordinates (1026): the clipboard text's pair into every selected row.
void PasteCoordinatesCommand(Document& doc, ClipboardCommandContext& ctx);

}  // namespace quill
