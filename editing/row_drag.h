#pragma once
// Moving or copying the selected rows by dragging them inside the table.
#include "core/document.h"
#include "core/progress.h"

namespace quill {

// Start of a drag: no row keeps the focus mark; the list stops redrawing.
void BeginRowDrag(Document& doc);
// End of a drag, dropped or cancelled: the list redraws again.
void EndRowDrag(Document& doc);

// The drop position for the pointer over `row_under_pointer` at `fraction` (0 top,
// 1 bottom) of that row's height: the row under the point half a row lower. -1 (or
// a row past the end) means below every row. Never above a temporary base row.
int DropPosition(const Document& doc, int row_under_pointer, double fraction);

// Whether the selection may be dropped at `position`. A move is refused onto its own
// block (inside it or right after it) and when it would take the temporary base row.
bool DropAllowed(const Document& doc, int position, bool copy);

// Copies the selected rows, in table order, to `position` as one step; for a move
// the originals then go, their identities and the base point following the copies.
// Returns false (and changes nothing) when the drop is refused.
bool DropRows(Document& doc, int position, bool copy, Progress* progress);

}  // namespace quill
