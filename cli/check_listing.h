#pragma once
// The check verb's listing: every group the results window would show when the user
// goes on after each one without deleting anything.
#include <cstdio>

#include "core/document.h"
#include "editing/check_options.h"

namespace quill {

// Writes PASS, GROUP, ROW, NAME and DISTANCE per result item, tab-separated, to `out`.
void ListCheckGroups(Document& doc, const CheckPoisOptions& options, std::FILE* out);

}  // namespace quill
