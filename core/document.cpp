/*
 * Clears a document back to its starting state, or raises the three flags that end an edit.
 */
#include "core/document.h"

namespace quill {

void ResetDocument(Document& doc) {
  doc.table.Clear();
  doc.journal.Clear();
  doc.kind = DocumentKind::Plain;
  doc.compact_records = false;
  doc.mark_record = MarkRecord{};
  doc.modified = false;
  doc.base_row = -1;
  doc.base_is_temporary = false;
  doc.base = BasePoint{};
  // The sort direction and the title and status flags keep their values.
  doc.current_column = 0;
}

void MarkEdited(Document& doc) {
  doc.modified = true;
  doc.title_refresh = true;
  doc.status_reset = true;
}

}  // namespace quill
