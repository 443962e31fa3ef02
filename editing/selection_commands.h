#pragma once
// Selection commands of the table.
#include "core/document.h"

namespace quill {

// 1037: selects every row; the focus stays where it is.
void SelectAllCommand(Document& doc);
// 1038: every row flips its selection and loses the focus.
void InvertSelectionCommand(Document& doc);
// Esc in the table: no row stays selected or focused.
void ClearSelection(Document& doc);
// Right click or the context-menu key over a row: an unselected row becomes the only
// selected and focused row before the popup opens.
void SelectRowForPopup(Document& doc, int row);

}  // namespace quill
