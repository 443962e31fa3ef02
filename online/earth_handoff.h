#pragma once
// The KML file handed to Google Earth (or whatever program the desktop opens KML
// files with).
#include <filesystem>

#include "core/document.h"
#include "core/progress.h"

namespace quill {

// Writes the selected rows, or with no row selected every row but an inserted
// base-point row, as KML to `path` (replaced whole, never half-written). Returns 0,
// 14220 when the file cannot be created, or the writer's message.
int WriteEarthHandoff(const Document& doc, const std::filesystem::path& path, Progress* progress = nullptr);

}  // namespace quill
