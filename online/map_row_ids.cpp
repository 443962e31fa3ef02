/*
 * Scans every row for the smallest row id, returning 0 when the table has no rows.
 */
#include "online/map_row_ids.h"

#include <algorithm>

namespace quill {

RowId LowestRowId(const PoiTable& table) {
  const int count = table.RowCount();
  if (count == 0) return 0;
  RowId lowest = table.IdOf(0);
  for (int row = 1; row < count; ++row) lowest = std::min(lowest, table.IdOf(row));
  return lowest;
}

}  // namespace quill
