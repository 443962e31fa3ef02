#pragma once
// The KML file handed to Google Earth (or whatever program the desktop opens KML
// files with).
#include "core/document.h"
#include "core/progress.h"
#include "formats/output_file.h"

namespace quill {

// Writes the selected rows, or with no row selected every row but an inserted
// base-point row, as KML. Returns 0 or the writer's message.
int WriteEarthHandoff(const Document& doc, OutputFile& out, Progress* progress = nullptr);

}  // namespace quill
