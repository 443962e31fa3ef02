#pragma once
// Undo and redo of whole steps (commands 1014 and 1015 wrap these).
#include "core/document.h"

namespace quill {

// Each suspends redrawing around a step of inserts or deletes and resumes it itself.
// Afterwards the journal is Replaying until the next command sets its state.
void Undo(Document& doc);
void Redo(Document& doc);

// The commands: deselect all, then undo or redo, then set TitleRefresh and StatusReset.
void UndoCommand(Document& doc);
void RedoCommand(Document& doc);

// After a successful save: Modified is cleared, and every state the journal can
// return to counts as modified (undoing past the save must ask to save again).
void NoteDocumentSaved(Document& doc);

}  // namespace quill
