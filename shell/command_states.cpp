/*
 * Maps a command number and a program state to the command's enabled, pressed and checked flags.
 * There is one case per command or group of commands with the same rule. Recent-file commands are
 * handled as a range that indexes recent_exists. The row-moving and sorting rules are delegated so
 * they can account for the temporary base row.
 */
#include "shell/command_states.h"

#include "editing/row_order_rules.h"
#include "shell/command_table.h"

namespace quill {

// A single row counts only when it is not the temporary base row: rows 1 with a temporary base
// gives false, so Save and Save As are off.
bool HasRealRows(const CommandContext& c) { return c.rows > 1 || (c.rows == 1 && !c.base_is_temporary); }

CommandState ComputeCommandState(int command, const CommandContext& c) {
  using K = DocumentKind;
  const int n = c.rows, s = c.selected, f = c.first_selected;
  const bool b = c.base_is_temporary;
  const bool not_phonebook = c.kind != K::Phonebook;
  // The temporary base row sits at index 0, so it is the first selected row when f is 0.
  const bool f_is_base_row = b && f == 0;
  CommandState st;
  // `on` refers to st.enabled, so each case writes its result straight into the returned state.
  bool& on = st.enabled;
  switch (command) {
    case cmd::kOpenDevice: on = c.device_connected; break;
    case cmd::kDumpDevice: on = c.device_connected && c.device_has_capture; break;
    // Save also needs unsaved changes; Save As only needs real rows.
    case cmd::kSave: on = c.modified && HasRealRows(c); break;
    case cmd::kSaveAs: on = HasRealRows(c); break;
    case cmd::kSaveDevice: on = c.device_connected && not_phonebook && HasRealRows(c); break;
    case cmd::kExport: case cmd::kDelete: case cmd::kCut: case cmd::kCopy: on = s > 0; break;
    case cmd::kUndo: on = c.can_undo; break;
    case cmd::kRedo: on = c.can_redo; break;
    case cmd::kInsert: case cmd::kEdit: on = s == 1; break;
    case cmd::kCombineColumns: on = c.kind == K::Plain && n > 0; break;
    case cmd::kDeleteColumns: case cmd::kFind: case cmd::kReplace: on = n > 0; break;
    case cmd::kCheck:
      on = n > 0;
      st.pressed = c.check_window_open;
      break;
    case cmd::kPaste: on = c.clipboard_has_poi || c.clipboard_has_route_editor; break;
    case cmd::kCopyCoordinates: on = not_phonebook && s == 1; break;
    case cmd::kPasteCoordinates:
      // Pasting coordinates needs plain text only: POI or route-editor data on the clipboard goes
      // to the ordinary Paste.
      on = not_phonebook && s > 0 && c.clipboard_has_text && !c.clipboard_has_poi && !c.clipboard_has_route_editor;
      break;
    case cmd::kQueryCoordinates: case cmd::kQueryAddresses:
      on = n > 0 && c.kind == K::Plain && !c.compact_records;
      break;
    case cmd::kFindNext: case cmd::kReplaceNext: on = n > 0 && c.search_text_given; break;
    case cmd::kCorrectCoordinates: on = not_phonebook && n > 0; break;
    case cmd::kAddFavourite: on = c.desktop_service_installed && s == 1 && c.first_selected_has_coordinates; break;
    case cmd::kAddItns: on = s > 0 && c.kind == K::Plain && c.route_editor_running; break;
    case cmd::kSelectAll: case cmd::kInvertSelection: on = n > 0; break;
    // The move and sort rules receive b so they can treat the temporary base row apart from the
    // others.
    case cmd::kMoveUp: on = CanMoveRowUp(s, f, b); break;
    case cmd::kMoveDown: on = CanMoveRowDown(s, f, n, b); break;
    case cmd::kChooseBase:
      on = c.show_distance && s == 1 && !f_is_base_row && c.first_selected_has_coordinates;
      break;
    case cmd::kMyBasePoints: on = c.show_distance; break;
    case cmd::kSortAscending: case cmd::kSortDescending: on = CanSortRows(n, b); break;
    case cmd::kGoogleMaps: on = not_phonebook && c.page_file_exists; break;
    case cmd::kGoogleEarth: on = not_phonebook && c.earth_available; break;
    // Toolbar options are enabled only while the toolbar is shown; their check marks still follow
    // the stored switches.
    case cmd::kLargeToolbar: on = c.toolbar_shown; st.checked = c.large_toolbar; break;
    case cmd::kWrapToolbar: on = c.toolbar_shown; st.checked = c.wrap_toolbar; break;
    case cmd::kToolbarColour: case cmd::kCustomiseToolbar: on = c.toolbar_shown; break;
    // These cases set only the check mark and leave enabled at CommandState's initial value.
    case cmd::kShowMenuBar: st.checked = c.menu_bar_shown; break;
    case cmd::kShowToolbar: st.checked = c.toolbar_shown; break;
    case cmd::kBackground: st.checked = c.background_shown; break;
    case cmd::kShowStatusBar: st.checked = c.status_bar_shown; break;
    case cmd::kLngFirst: on = not_phonebook; st.checked = c.lng_first; break;
    case cmd::kDmsFormat: on = not_phonebook; st.checked = c.dms_format; break;
    case cmd::kShowDistance: on = not_phonebook; st.checked = c.show_distance; break;
    case cmd::kMetricUnit: on = not_phonebook; st.checked = c.metric_unit; break;
    case cmd::kCompassDirection: st.checked = c.compass_direction; break;
    // Only header columns 1 to 4 can be cleared; the default clicked_column of -1 keeps this off.
    case cmd::kClearColumn: on = c.clicked_column >= 1 && c.clicked_column <= 4 && n > 0; break;
    case cmd::kClearAddresses:
      // Clearing addresses works only on column 4 of a plain, non-compact document.
      on = c.clicked_column == 4 && c.kind == K::Plain && !c.compact_records && n > 0;
      break;
    case cmd::kAdjacentDistances: on = c.show_distance; st.checked = c.adjacent_distances; break;
    // The two distance modes show opposite check marks from the one switch.
    case cmd::kBaseDistances: on = c.show_distance; st.checked = !c.adjacent_distances; break;
    case cmd::kHeaderSortAscending: case cmd::kHeaderSortDescending:
      on = CanSortRowsBy(n, b, c.clicked_column, c.base_point_exists);
      break;
    default:
      // kRecentFirst + 2 reads recent_exists[2]. A number outside every case and outside the range
      // returns the state unchanged.
      if (command >= cmd::kRecentFirst && command <= cmd::kRecentLast) on = c.recent_exists[command - cmd::kRecentFirst];
      break;
  }
  return st;
}

}  // namespace quill
