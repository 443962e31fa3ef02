#pragma once
// Whether a table command can run now, asked of the document itself. The answer is
// the command table's enabling rule over the document's part of the program state.
#include "core/document.h"
#include "shell/command_states.h"
#include "shell/command_table.h"

namespace quill {

// The document's part of the command state: rows, selection, kind, base point,
// journal, display switches, and the header column the popup was opened on.
CommandContext DocumentCommandContext(const Document& doc, int clicked_column = -1);

// Whether `command` is available for this document; `clicked_column` matters to the
// header popup's commands (1207, 1208, 1213, 1214).
bool IsCommandAvailable(const Document& doc, int command, int clicked_column = -1);

}  // namespace quill
