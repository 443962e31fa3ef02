#pragma once
// Writes the delimited text formats in the encoding of their file type.
#include "core/document.h"
#include "formats/file_types.h"
#include "formats/format_output.h"
#include "formats/row_chunk_writer.h"

namespace quill {

// `type` is .csv, .asc or .poi in its encoding. Returns 0 or 14221.
int WriteCommaText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress = nullptr,
                   const RowChunkOptions& chunks = {});
// Tab text in the encoding of `type`. Returns 0 or 14221.
int WriteTabText(const Document& doc, LoadMode mode, OutputFile& out, FileType type, Progress* progress = nullptr,
                 const RowChunkOptions& chunks = {});

}  // namespace quill
