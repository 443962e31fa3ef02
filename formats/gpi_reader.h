#pragma once
// Reads the waypoints of a Garmin POI file (.gpi). The record tree is not walked:
// after the header checks the file is scanned for waypoint records.
#include "core/document.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// Returns 0, 14224 (too short) or 14219 (not a Garmin POI file).
int ReadGpi(LoadContext& ctx, ByteSpan bytes);

}  // namespace quill
