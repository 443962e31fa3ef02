#pragma once
// Undo and redo of whole steps (commands 1014 and 1015 wrap these).
#include "core/document.h"

namespace quill {

void Undo(Document& doc);
void Redo(Document& doc);

// The commands: deselect all, then undo or redo, then resume redrawing and set
// TitleRefresh and StatusReset.
void UndoCommand(Document& doc);
void RedoCommand(Document& doc);

// After a successful save: every state the journal can return to counts as modified.
void NoteDocumentSaved(Document& doc);

}  // namespace quill
