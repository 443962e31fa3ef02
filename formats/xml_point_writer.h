#pragma once
// What the KML and GPX writers share: a point for each row that has both
// coordinates, between the file's header and footer, all in UTF-8.
#include <cstddef>

#include "core/document.h"
#include "formats/encoded_line.h"
#include "formats/row_chunk_writer.h"

namespace quill {

struct PointCells {
  CellText lng, lat, name, phone, comment;
};
// Appends one point; called from worker threads, so it only reads.
using AppendPoint = void (*)(const PointCells& cells, EncodedLine& line);

// Returns 0 or 14221. `points`, when given, receives the number of points written.
int WriteXmlPoints(const Document& doc, LoadMode mode, OutputFile& out, int header_id, int footer_id,
                   AppendPoint append, Progress* progress, std::size_t* points, const RowChunkOptions& chunks);

}  // namespace quill
