#pragma once
// Rows that arrive from outside the document (a paste, a hand-over), inserted as a run
// at one position with the readers' name cleaning and duplicate check.
#include <vector>

#include "core/document.h"
#include "core/platform.h"
#include "editing/clipboard_block.h"

namespace quill {

struct ReceivedRows {
  int inserted = 0;
  int dropped = 0;  // duplicates the person chose to drop
};

// Inserts each record before `position` (past the end appends), selected and focused,
// skipping records whose name cleans to nothing and, with Check Name on outside camera
// documents, duplicates that `prompter` (dialog 6000) drops. Coordinates are signed decimal text; phone and
// comment are used only when `with_phone_and_comment`, and the comment only with `keep_comments`
// (a device's favourites hold none).
ReceivedRows InsertReceivedRows(Document& doc, int position, const std::vector<BlockRecord>& records,
                                bool with_phone_and_comment, Prompter* prompter, bool keep_comments = true);

// Where rows go that arrive without a drop point: before the first selected row, or
// at the end; never above a temporary base row.
int ReceivePosition(const Document& doc);

// A whole arrival as one undo step: the new rows become the selection, distances
// follow, the first new row comes into view and dropped duplicates are reported.
ReceivedRows ReceiveRowsAt(Document& doc, int position, const std::vector<BlockRecord>& records,
                           bool with_phone_and_comment, Prompter& prompter, bool keep_comments = true);

}  // namespace quill
