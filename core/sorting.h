#pragma once
// Row order: the comparison rules of the table's sort and the sort itself.
#include <string_view>
#include <vector>

#include "core/document.h"

namespace quill {

// Natural order (digits as numbers, case-insensitive), ties broken by code units.
int CompareNatural(std::u16string_view a, std::u16string_view b);

// Sorts the table by a column (0 to 5) and direction. With `record`, sets NewStep and
// records a SortRows step; afterwards BaseRow follows its mark, distances are
// refreshed in adjacent mode. Does not set Modified (the command does).
// The comparison is a stable sort on precomputed keys, so equal keys keep their order
// and the recorded order restores exactly.
void SortTable(Document& doc, int column, bool ascending, bool record);

// Puts the rows in `order` (order[i] = present index of the row that goes to i);
// BaseRow follows its mark and adjacent distances are refreshed.
void ApplyRowOrder(Document& doc, const std::vector<int>& order);

}  // namespace quill
