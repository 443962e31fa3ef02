#pragma once
// Which commands are enabled, checked or pressed, computed from a snapshot of the
// program's state. Menus and toolbar ask the same function, so they always agree.
#include <array>
#include <map>

#include "core/poi_types.h"

namespace quill {

struct CommandContext {
  int rows = 0;            // N
  int selected = 0;        // S
  int first_selected = -1; // F
  bool base_is_temporary = false;  // B
  DocumentKind kind = DocumentKind::Plain;
  bool compact_records = false;
  bool modified = false;
  bool can_undo = false, can_redo = false;
  bool first_selected_has_coordinates = false;
  bool show_distance = false;
  bool base_point_exists = false;

  bool device_connected = false;
  bool device_has_capture = false;
  bool clipboard_has_poi = false;          // our format (the camera one for a camera document)
  bool clipboard_has_route_editor = false; // the route editor's format
  bool clipboard_has_text = false;
  bool search_text_given = false;
  bool check_window_open = false;
  bool desktop_service_installed = false;
  bool route_editor_running = false;
  bool page_file_exists = false;
  bool earth_available = false;

  bool toolbar_shown = true, menu_bar_shown = true, status_bar_shown = true, background_shown = false;
  bool large_toolbar = false, wrap_toolbar = false;
  bool lng_first = false, dms_format = false, compass_direction = false, metric_unit = true;
  bool adjacent_distances = true;
  int clicked_column = -1;  // the header column the pop-up was opened on
  std::array<bool, 9> recent_exists{};
};

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool pressed = false;
};

// Real rows: more than one, or one that is not the inserted base row.
bool HasRealRows(const CommandContext& c);
CommandState ComputeCommandState(int command, const CommandContext& c);

// Stored pressed and enabled bits of every button, so commands can press a button
// whether or not it is on the toolbar.
class ButtonStates {
 public:
  void Press(int command, bool pressed) { pressed_[command] = pressed; }
  bool IsPressed(int command) const {
    auto it = pressed_.find(command);
    return it != pressed_.end() && it->second;
  }

 private:
  std::map<int, bool> pressed_;
};

}  // namespace quill
