#pragma once
// Writes rows as GPX 1.1 waypoints.
#include "core/document.h"
#include "formats/format_output.h"
#include "formats/row_chunk_writer.h"

namespace quill {

// Returns 0 or 14221.
int WriteGpx(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress = nullptr,
             const RowChunkOptions& chunks = {});

}  // namespace quill
