/*
 * Inserts rows that arrive from outside as one run. InsertReceivedRows cleans each name, runs the
 * duplicate check and writes the cells. ReceiveRowsAt wraps that in one EditStep, then scrolls to
 * the first new row and reports dropped records. ReceivePosition picks the insertion point when
 * none is given. One DuplicateCheckState serves the whole run, so a name inserted earlier in the
 * same arrival is seen by the checks of the records after it.
 */
#include "editing/received_rows.h"

#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "editing/command_common.h"
#include "formats/duplicate_check.h"

namespace quill {

ReceivedRows InsertReceivedRows(Document& doc, int position, const std::vector<BlockRecord>& records,
                                bool with_phone_and_comment, Prompter* prompter, bool keep_comments) {
  DuplicateCheckState duplicates;
  duplicates.prompter = prompter;
  ReceivedRows result;
  // Camera rows all carry the one camera name, so they are never duplicates (as in the readers).
  const bool check_names = doc.display.check_name && doc.kind != DocumentKind::Cameras;
  std::u16string name;
  for (const BlockRecord& record : records) {
    name = record.texts[kColName];
    // A cleaning result of 0 skips the record, which then counts neither as inserted nor as
    // dropped.
    if (CleanName(name) == 0) continue;
    if (check_names && !CheckDuplicateName(doc, name, duplicates)) continue;
    const int row = InsertPoiRow(doc, position, name, true);
    // Noted only after a successful insert, so later records of this run are checked against it.
    NoteInsertedName(doc, name, duplicates);
    doc.table.SetFocused(row);
    // Phonebook rows take no coordinates, even when the record carries them.
    if (doc.kind != DocumentKind::Phonebook) {
      for (int column : {kColLng, kColLat})
        if (!record.texts[column].empty()) SetCoordinateCell(doc, column, record.texts[column], row, true);
    }
    if (with_phone_and_comment) {
      if (!record.texts[kColPhone].empty()) SetPhoneCell(doc, record.texts[kColPhone], row);
      if (keep_comments && !doc.compact_records && !record.texts[kColComment].empty())
        SetCommentCell(doc, record.texts[kColComment], row);
    }
    // Each next record goes directly below the previous one, so the run keeps the records' order;
    // if the first lands at row 4, the next goes before row 5. Skipped records do not move the
    // position.
    position = row + 1;
    ++result.inserted;
  }
  result.dropped = duplicates.dropped;
  return result;
}

int ReceivePosition(const Document& doc) {
  const int first = doc.table.FirstSelected();
  const int position = first >= 0 ? first : doc.table.RowCount();
  // A temporary base row holds row 0, so an arrival at the top goes to row 1 instead.
  return position == 0 && doc.base_is_temporary ? 1 : position;
}

ReceivedRows ReceiveRowsAt(Document& doc, int position, const std::vector<BlockRecord>& records,
                           bool with_phone_and_comment, Prompter& prompter, bool keep_comments) {
  ReceivedRows received;
  {
    EditStep step(doc);
    // Cleared first so that only the newly inserted rows end up selected.
    doc.table.SelectAll(false);
    received = InsertReceivedRows(doc, position, records, with_phone_and_comment, &prompter, keep_comments);
    // Inside the same step, so whatever it changes undoes together with the inserts.
    SetBaseRow(doc, -1, false);
    FitChangedColumns(doc);
  }
  // With nothing inserted there is no scrolling and no FinishCommand, but drops are still
  // reported.
  if (received.inserted > 0) {
    doc.view().ShowRow(position);
    FinishCommand(doc, true);
  }
  if (received.dropped > 0)
    prompter.Ask(msg::kDuplicatesDropped, IntToU16(received.dropped), Buttons::Ok, MessageIcon::Information);
  return received;
}

}  // namespace quill
