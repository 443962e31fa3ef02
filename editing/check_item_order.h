#pragma once
// The order of the check's result items when a column header is clicked.
#include "editing/check_run.h"

namespace quill {

// Strict order by one column: the distance by value (the base first), the coordinates by
// value with empty cells first, the texts in natural order.
bool CheckItemBefore(const CheckItem& a, const CheckItem& b, int column, bool ascending);

}  // namespace quill
