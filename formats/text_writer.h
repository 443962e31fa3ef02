#pragma once
// Writes the delimited text formats in the variant of the FileTypeIndex (10-21).
#include "core/document.h"
#include "formats/format_output.h"

namespace quill {

// file_type_index 10-18. Returns 0 or 14221.
int WriteCommaText(const Document& doc, LoadMode mode, OutputFile& out, int file_type_index,
                   Progress* progress = nullptr);
// file_type_index 19-21 (any other index writes ANSI). Returns 0 or 14221.
int WriteTabText(const Document& doc, LoadMode mode, OutputFile& out, int file_type_index,
                 Progress* progress = nullptr);

}  // namespace quill
