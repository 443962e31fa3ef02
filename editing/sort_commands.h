#pragma once
// Sorting from the menu (1043/1044 by name), the header popup (1213/1214 by the
// current column) and header clicks.
#include "core/document.h"
#include "core/progress.h"

namespace quill {

// Sorts by `column` in one step, sets the header mark, CurrentColumn and
// SortAscending. Does nothing when the table cannot be sorted by that column.
void SortCommand(Document& doc, int column, bool ascending, Progress* progress);

// 1043 / 1044.
void SortByNameCommand(Document& doc, bool ascending, Progress* progress);
// 1213 / 1214.
void SortByCurrentColumnCommand(Document& doc, bool ascending, Progress* progress);

// A click on a column header: the current column again sorts the other way round,
// another column sorts in the last direction. Returns whether it sorted.
bool HeaderClickSort(Document& doc, int column, Progress* progress);

// Whether the divider of `column` may be dragged: hidden columns (Lng and Lat in a
// phonebook, Distancia while it is off) keep zero width.
bool ColumnResizable(const Document& doc, int column);

}  // namespace quill
