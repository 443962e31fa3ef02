#pragma once
// Settings that change how cells read (coordinate form, distance texts) and how the
// table looks. Read from the settings file; the document keeps the live copy.
// Defaults are those of the option table.
#include "core/option_table.h"

namespace quill {

struct DisplaySettings {
  // Lng First: screen order of Lng and Lat
  bool lng_first = kOptionDefaults[kLngFirst] != 0;
  // DMS Format: degrees-minutes-seconds
  bool dms_format = kOptionDefaults[kDmsFormat] != 0;
  // Compass Direction: letter instead of sign
  bool compass_direction = kOptionDefaults[kCompassDirection] != 0;
  // Show Distance
  bool show_distance = kOptionDefaults[kShowDistance] != 0;
  // Metric Unit
  bool metric_unit = kOptionDefaults[kMetricUnit] != 0;
  // Adjacent Distance
  bool adjacent_distances = kAdjacentDistanceDefault != 0;
  // Check Name: duplicate names
  bool check_name = kOptionDefaults[kCheckName] != 0;
  // Auto Column
  bool auto_column = kOptionDefaults[kAutoColumn] != 0;
  // Shade Table
  bool shade_table = kOptionDefaults[kShadeTable] != 0;
};

}  // namespace quill
