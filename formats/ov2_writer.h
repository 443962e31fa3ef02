#pragma once
// Writing .ov2 files: the plain layout (one record after the other) and the
// optimised layout (nearby POIs grouped under skipper records so a device can skip
// whole areas), each optionally after a mark record.
#include <cstdint>
#include <vector>

#include "core/document.h"
#include "core/option_table.h"
#include "core/platform.h"
#include "core/progress.h"
#include "formats/output_file.h"

namespace quill {

struct Ov2WriteOptions {
  bool optimise_poi = kOptionDefaults[kOptimisePoi] != 0;  // Optimise POI
  bool signal_mark = kOptionDefaults[kSignalMark] != 0;    // Signal Mark
  Progress* progress = nullptr;                             // told after every row
  // Files with at least this many rows are encoded on two threads.
  std::size_t split_from_rows = 50000;
  // For new program marks; the system's when null.
  Clock* clock = nullptr;
  RandomSource* random = nullptr;
  // Told how many rows' texts had characters the device code cannot carry, written
  // as '?'.
  std::size_t* names_changed = nullptr;
};

// Writes the rows of `doc` (mode Save: all rows; Export: the selected rows) to
// `out`. Returns 0 or 14221 when a write fails. May give the document a new program
// mark, which later saves repeat.
int WriteOv2(Document& doc, LoadMode mode, OutputFile& out, const Ov2WriteOptions& options);

// The record writers: each appends one record for `row` to `buffer` and returns its
// byte count. Coordinates are in 1e-5 degree (kEmptyCoordinateE5 for an empty cell).
std::size_t AppendSimpleRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer);
std::size_t AppendCompactRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                                std::vector<std::uint8_t>& buffer);
std::size_t AppendCameraRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer);

}  // namespace quill
