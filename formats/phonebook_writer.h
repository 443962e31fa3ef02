#pragma once
// Writes rows as a TomTom phonebook.
#include "core/document.h"
#include "formats/format_output.h"

namespace quill {

// Returns 0 or 14221. Rows without a phone are left out.
int WritePhonebook(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress = nullptr);

}  // namespace quill
