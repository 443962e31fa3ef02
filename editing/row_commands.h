#pragma once
// Whole-row commands of the table: add, insert, delete, move up and down.
#include "core/document.h"
#include "core/progress.h"

namespace quill {

// Add (1016, append) and insert (1017, at the first selected row). Inserts an empty
// row whose insert change waits, parked, until its name is committed, fills the
// defaults of camera and phonebook rows, and returns the row for the cell editor to
// open on. Insert without a selected row does nothing and returns -1.
int AddRowCommand(Document& doc);
int InsertRowCommand(Document& doc);

// Delete (1020): every selected row, as one step.
void DeleteRowsCommand(Document& doc, Progress* progress);
// The same with another status text (cut deletes what it copied).
void DeleteRowsCommand(Document& doc, Progress* progress, int status_id);

// Move up (1039, direction -1) and down (1040, +1) of the first selected row.
// Does nothing when the command is not available.
void MoveRowCommand(Document& doc, int direction, Progress* progress);

}  // namespace quill
