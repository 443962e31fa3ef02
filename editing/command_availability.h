#pragma once
// Whether a table command can run now, asked of the document itself. The answer is
// the command table's enabling rule over the document's part of the program state.
#include "core/command_states.h"
#include "core/command_table.h"
#include "core/document.h"

namespace quill {

// The document's part of the command state: rows, selection, kind, base point,
// journal, display switches, and the header column the popup was opened on.
CommandContext DocumentCommandContext(const Document& doc, int clicked_column = -1);

// Whether `command` is available for this document; `clicked_column` matters to the
// header popup's commands (1207, 1208, 1213, 1214).
bool IsCommandAvailable(const Document& doc, int command, int clicked_column = -1);

// Whether the table can be sorted by `column` (header clicks, 1213, 1214).
bool CanSortByColumn(const Document& doc, int column);

}  // namespace quill
