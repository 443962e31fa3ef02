#pragma once
// Settings that change how cells read (coordinate form, distance texts) and how the
// table looks. Read from the settings file; the document keeps the live copy.

namespace quill {

struct DisplaySettings {
  bool lng_first = false;          // Lng First: screen order of Lng and Lat
  bool dms_format = false;         // DMS Format: degrees-minutes-seconds
  bool compass_direction = false;  // Compass Direction: letter instead of sign
  bool show_distance = false;      // Show Distance
  bool metric_unit = true;         // Metric Unit
  bool adjacent_distances = true;  // Adjacent Distance
  bool check_name = false;         // Check Name: duplicate names
  bool auto_column = true;         // Auto Column
  bool shade_table = false;        // Shade Table
};

}  // namespace quill
