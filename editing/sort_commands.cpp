/*
 * Sort entry points all lead to SortCommand. It checks CanSortByColumn, so a sort never runs where
 * the rules forbid it, and then sorts and finishes the command. HeaderClickSort chooses the
 * direction from the last sort, and ColumnResizable answers whether a header divider may be
 * dragged.
 */
#include "editing/sort_commands.h"

#include "core/sorting.h"
#include "core/string_table.h"
#include "editing/command_common.h"
#include "editing/row_order_rules.h"

namespace quill {

void SortCommand(Document& doc, int column, bool ascending, Progress* progress) {
  if (!CanSortByColumn(doc, column)) return;
  ShowCommandStatus(progress, msg::kSortingRows);
  // The sort also sets CurrentColumn, SortAscending and the header's mark.
  SortTable(doc, column, ascending, true);
  FinishCommand(doc, true);
}

void SortByNameCommand(Document& doc, bool ascending, Progress* progress) {
  SortCommand(doc, kColName, ascending, progress);
}

void SortByCurrentColumnCommand(Document& doc, bool ascending, Progress* progress) {
  SortCommand(doc, doc.current_column, ascending, progress);
}

bool HeaderClickSort(Document& doc, int column, Progress* progress) {
  if (!CanSortByColumn(doc, column)) return false;
  // Example: after an ascending sort by name, clicking Name sorts descending, while clicking
  // another column sorts ascending.
  const bool ascending = column == doc.current_column ? !doc.sort_ascending : doc.sort_ascending;
  SortCommand(doc, column, ascending, progress);
  return true;
}

bool ColumnResizable(const Document& doc, int column) {
  // A phonebook hides its Lng and Lat columns.
  if (doc.kind == DocumentKind::Phonebook && (column == kColLng || column == kColLat)) return false;
  if (column == kColDistance && !doc.display.show_distance) return false;
  // Columns outside the header's range are never resizable.
  return column >= 0 && column < kColumnCount;
}

}  // namespace quill
