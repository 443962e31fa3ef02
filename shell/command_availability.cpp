/*
 * Fills a CommandContext from the document's table, selection, journal, base row and display
 * switches, then asks ComputeCommandState for the enabled flag. The device, clipboard, toolbar and
 * window fields are not set here.
 */
#include "shell/command_availability.h"

namespace quill {

CommandContext DocumentCommandContext(const Document& doc, int clicked_column) {
  const PoiTable& t = doc.table;
  CommandContext c;
  c.rows = t.RowCount();
  c.selected = t.SelectedCount();
  c.first_selected = t.FirstSelected();
  c.base_is_temporary = doc.base_is_temporary;
  c.kind = doc.kind;
  c.compact_records = doc.compact_records;
  c.modified = doc.modified;
  c.can_undo = doc.journal.CanUndo();
  c.can_redo = doc.journal.CanRedo();
  // True only when something is selected (first_selected is -1 otherwise) and both its lng and lat
  // cells hold text.
  c.first_selected_has_coordinates =
      c.first_selected >= 0 && !t.CellEmpty(c.first_selected, kColLng) && !t.CellEmpty(c.first_selected, kColLat);
  c.show_distance = doc.display.show_distance;
  // A base_row of -1 means no base point.
  c.base_point_exists = doc.base_row >= 0;
  c.lng_first = doc.display.lng_first;
  c.dms_format = doc.display.dms_format;
  c.compass_direction = doc.display.compass_direction;
  c.metric_unit = doc.display.metric_unit;
  c.adjacent_distances = doc.display.adjacent_distances;
  c.clicked_column = clicked_column;
  return c;
}

bool IsCommandAvailable(const Document& doc, int command, int clicked_column) {
  return ComputeCommandState(command, DocumentCommandContext(doc, clicked_column)).enabled;
}

}  // namespace quill
