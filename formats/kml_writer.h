#pragma once
// Writes rows as a flat list of KML point placemarks.
#include "core/document.h"
#include "formats/format_output.h"
#include "formats/output_file.h"
#include "formats/row_chunk_writer.h"

namespace quill {

// Returns 0 or 14221. `placemarks`, when given, receives the number written (the
// Google Earth hand-off writes the selected rows and needs it).
int WriteKml(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress = nullptr,
             int* placemarks = nullptr, const RowChunkOptions& chunks = {});

}  // namespace quill
