#pragma once
// Reads the waypoints of a GPX file as rows.
#include "core/document.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// Returns 0, or 14224 when a waypoint is damaged or its start tag is not of the
// accepted form (rows read before it stay).
int ReadGpx(LoadContext& ctx, ByteSpan bytes);

}  // namespace quill
