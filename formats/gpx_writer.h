#pragma once
// Writes rows as GPX 1.1 waypoints.
#include "core/document.h"
#include "formats/format_output.h"

namespace quill {

// Returns 0 or 14221.
int WriteGpx(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress = nullptr);

}  // namespace quill
