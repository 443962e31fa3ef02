#pragma once
// The open document: the table, its journal, and the state that goes with them.
#include <array>
#include <cstdint>

#include "core/busy.h"
#include "core/display_settings.h"
#include "core/poi_table.h"
#include "core/poi_types.h"
#include "core/document_listeners.h"
#include "core/undo_journal.h"

namespace quill {

// The 21 bytes of an .ov2 mark record; type byte 0 means no mark.
using MarkRecord = std::array<std::uint8_t, 21>;

// Base point cache for distance sums.
struct BasePoint {
  double lng = 0, lat = 0;   // degrees
  double lng_rad = 0;
  double sin_lat = 0, cos_lat = 1;
};

struct Document {
  PoiTable table;
  UndoJournal journal;

  DocumentKind kind = DocumentKind::Plain;
  bool compact_records = false;
  MarkRecord mark_record{};

  bool modified = false;
  bool title_refresh = false;
  bool status_reset = false;

  int base_row = -1;
  bool base_is_temporary = false;
  BasePoint base;

  int current_column = 0;
  bool sort_ascending = true;

  DisplaySettings display;

  // Running commands and message boxes of this document's window.
  BusyCounter busy;

  DocumentListeners listeners;
  // What changed, told to every listener once.
  DocumentListener& changes() { return listeners.changes(); }
  // What the views should do (redraw, hold redrawing, show a row, fit columns).
  ViewListener& view() { return listeners.view(); }
};

// New document or open: empty table and journal, kind 0, no mark, not compact, no
// base point, column 0, not modified. Display settings, listeners and the busy count stay.
void ResetDocument(Document& doc);

// Sets Modified, TitleRefresh and StatusReset, as an editing command does at its end.
void MarkEdited(Document& doc);

}  // namespace quill
