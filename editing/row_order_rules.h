#pragma once
// Whether rows can be moved or sorted now. Menus, toolbar and the commands themselves
// ask these same rules, so a command never runs where its button is grey.
#include "core/document.h"

namespace quill {

// A temporary base point holds row 0 and stays there: it is neither moved nor passed.
bool CanMoveRowUp(int selected, int first_selected, bool base_is_temporary);
bool CanMoveRowDown(int selected, int first_selected, int rows, bool base_is_temporary);
bool CanSortRows(int rows, bool base_is_temporary);
// By a header column (0 to 5); the distance column needs a base point.
bool CanSortRowsBy(int rows, bool base_is_temporary, int column, bool base_point_exists);

// The same rules asked of a document; `direction` < 0 moves up.
bool CanMoveSelectedRow(const Document& doc, int direction);
bool CanSortRows(const Document& doc);
bool CanSortByColumn(const Document& doc, int column);

}  // namespace quill
