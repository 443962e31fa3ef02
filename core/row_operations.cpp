/*
 * Row-level edits of the point table that keep the undo journal, the change listeners, the view
 * and the base row in step. Each edit first checks the journal state: Replaying means an undo is
 * being applied and nothing is recorded, NewStep and Recording decide whether a node is opened,
 * and a parked insert is committed by the next change. The cell setters clean text column by
 * column, and SetPoiCell cuts it to the column's maximum before storing it. Deletes and moves
 * shift base_row so that it keeps pointing at the same row.
 */
#include "core/row_operations.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quill {

namespace {

// Type texts are found by adding an index to the first id, so these string ids must stay
// consecutive.
constexpr int kCameraTypeFirstId = msg::kCameraFixed;          // the twelve in code order
constexpr int kPhonebookTypeFirstId = msg::kPhoneIconDefault;  // the four icons
constexpr int kCameraRowNameId = msg::kCameraRowName;

// 0 for any row but the base, 1 for a fixed base and 2 for a temporary one; the value is stored in
// undo nodes.
int SetTextBaseFlag(const Document& doc, int row) {
  if (row != doc.base_row) return 0;
  return doc.base_is_temporary ? 2 : 1;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Columns whose emptiness matters for drawing: NotifyCellChanged redraws the row when a cell here
// turns empty or filled.
bool IsColourColumn(const Document& doc, int column) {
  return column == kColLng || column == kColLat || (column == kColPhone && doc.kind == DocumentKind::Phonebook);
}

std::u16string_view CameraTypeText(int index) {
  // Out-of-range indexes give an empty view rather than a neighbouring string.
  if (index < 0 || index >= kCameraTypeCount) return {};
  return LoadText(kCameraTypeFirstId + index);
}

std::u16string_view PhonebookTypeText(int index) {
  if (index < 0 || index >= kPhonebookTypeCount) return {};
  return LoadText(kPhonebookTypeFirstId + index);
}

std::u16string_view CameraRowName() { return LoadText(kCameraRowNameId); }

// RecordChange returns null when it commits a parked insert instead, and a second call then opens
// the node for this change. The result can still be null, so callers check it.
UndoNode* RecordCommandChange(Document& doc, UndoKind kind, int row, int base_flag) {
  UndoNode* node = doc.journal.RecordChange(kind, row, doc.modified, base_flag);
  // A parked insert became the new step; this change opens one of its own.
  if (!node && doc.journal.state() == JournalState::NewStep)
    node = doc.journal.RecordChange(kind, row, doc.modified, base_flag);
  return node;
}

void RecordSetBase(Document& doc, int previous_base, int new_base) {
  // The node holds the previous base as its row and the new base in modified_or_new_base.
  if (UndoNode* node = RecordCommandChange(doc, UndoKind::SetBase, previous_base))
    node->modified_or_new_base = new_base;
}

void RecordToggleDistance(Document& doc, int base_before, int base_after) {
  if (UndoNode* node = RecordCommandChange(doc, UndoKind::ToggleDistance, base_before))
    node->modified_or_new_base = base_after;
}

std::u16string GetPoiCell(const Document& doc, int row, int column) { return doc.table.GetCell(row, column); }

int InsertPoiRow(Document& doc, int position, std::u16string_view name, bool select) {
  // Only the name cell is set; the rest of the array is value-initialised to empty views.
  const std::u16string_view cells[kDataColumnCount] = {name};
  return InsertPoiRowWithCells(doc, position, cells, select);
}

int InsertPoiRowWithCells(Document& doc, int position, const std::u16string_view (&cells)[kDataColumnCount],
                          bool select) {
  // The row is inserted before recording, so the node holds the index actually used.
  const int row = doc.table.InsertRow(position);
  if (doc.journal.state() != JournalState::Replaying) {
    // Flag 2 marks an insert at the top while the base is temporary.
    const int flag = (row == 0 && doc.base_is_temporary) ? 2 : 0;
    if (UndoNode* node = RecordCommandChange(doc, UndoKind::InsertRow, row, flag))
      node->base_row_at_insert = doc.base_row;
  }
  std::u16string_view cut[kDataColumnCount];
  for (int c = 0; c < kDataColumnCount; ++c) cut[c] = cells[c].substr(0, kMaxCellChars[c]);
  doc.table.SetDataCells(row, cut);
  if (select) {
    doc.table.SetSelected(row, true);
    doc.table.SetFocused(row);
  }
  doc.changes().RowInserted(row);
  return row;
}

void NotifyCellChanged(Document& doc, int row, int column, bool was_empty) {
  doc.changes().CellChanged(row, column);
  if (IsColourColumn(doc, column) && was_empty != doc.table.CellEmpty(row, column)) doc.view().RedrawRow(row);
}

void SetPoiCell(Document& doc, int row, int column, std::u16string_view text) {
  if (row < 0 || row >= doc.table.RowCount() || column < 0 || column >= kColumnCount) return;
  const JournalState state = doc.journal.state();
  // In NewStep every data-column change is recorded; in Recording only while the head node is a
  // SetText one; other states record nothing.
  bool record = state == JournalState::NewStep;
  if (state == JournalState::Recording) {
    const UndoNode* head = doc.journal.CurrentHead();
    record = head && head->kind == UndoKind::SetText;
  }
  // Columns past the data columns are never recorded.
  if (record && column < kDataColumnCount) {
    // In NewStep with a parked insert this commits the new row: no node comes back.
    if (UndoNode* node = doc.journal.RecordChange(UndoKind::SetText, row, doc.modified, SetTextBaseFlag(doc, row))) {
      node->column = column;
      // An empty cell leaves saved_text empty.
      if (!doc.table.CellEmpty(row, column)) node->saved_text = doc.table.GetCell(row, column);
    }
  }
  // Rows a reader is making are new to everyone: nothing to tell before.
  if (state != JournalState::Replaying) doc.changes().BeforeRowChange(row);
  // Emptiness is read before the write so NotifyCellChanged can tell whether the cell switched
  // between empty and filled.
  const bool was_empty = doc.table.CellEmpty(row, column);
  doc.table.SetCell(row, column, text.substr(0, kMaxCellChars[column]));
  NotifyCellChanged(doc, row, column, was_empty);
}

// Returns 0 for empty text; otherwise cuts to the name column's maximum, replaces '>', '|', tab
// and line breaks with spaces, and returns CleanText's result.
std::size_t CleanName(std::u16string& text) {
  if (text.empty()) return 0;
  if (text.size() > kMaxCellChars[kColName]) text.resize(kMaxCellChars[kColName]);
  for (char16_t& c : text)
    if (c == u'>' || c == u'|' || c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return CleanText(text);
}

// Accepts only text already in shown decimal form: an optional '-', one to three digits without a
// leading zero, a point and exactly five digits, within 180 for longitude and 90 otherwise.
// "12.34567" passes; "012.34567", "12.3456" and "180.00001" fail.
bool IsShownDecimalText(const DisplaySettings& s, std::u16string_view text, int column) {
  if (s.dms_format || s.compass_direction) return false;
  std::size_t i = text.size() > 0 && text[0] == u'-' ? 1 : 0;
  const std::size_t int_begin = i;
  int whole = 0;
  while (i < text.size() && IsDigit(text[i]) && i - int_begin < 4) whole = whole * 10 + (text[i++] - u'0');
  const std::size_t int_digits = i - int_begin;
  if (int_digits == 0 || int_digits > 3 || (int_digits > 1 && text[int_begin] == u'0')) return false;
  // text[i] is read only once the size equals i + 6, so the index is in range.
  if (text.size() != i + 6 || text[i] != u'.') return false;
  bool fraction_zero = true;
  for (std::size_t k = i + 1; k < text.size(); ++k) {
    if (!IsDigit(text[k])) return false;
    fraction_zero &= text[k] == u'0';
  }
  if (int_begin == 1 && whole == 0 && fraction_zero) return false;  // "-0.00000"
  const int limit = column == kColLng ? 180 : 90;
  return whole < limit || (whole == limit && fraction_zero);
}

// Text already in shown form is kept as typed; other text is parsed and formatted by
// CheckCoordinate, and false means no usable coordinate.
bool ShownCoordinateText(const DisplaySettings& s, int column, std::u16string_view text, std::u16string& out) {
  if (IsShownDecimalText(s, text, column)) {
    out.assign(text);
    return true;
  }
  if (text.empty()) return false;
  double value = ParseDecimalPrefix(text);
  // A parse result of 0 is accepted only when IsPlainNumber accepts the text, so "abc" fails
  // instead of becoming 0.
  if (!std::isfinite(value) || (value == 0 && !IsPlainNumber(text))) return false;
  // Never store a negative zero.
  if (value > -0.000005 && value <= 0) value = 0;
  const Axis axis = column == kColLng ? Axis::Lng : Axis::Lat;
  std::optional<std::u16string> shown = CheckCoordinate(s, axis, value, false);
  if (!shown) return false;
  out = std::move(*shown);
  return true;
}

// clear decides whether unusable text empties the cell or leaves it as it was.
void SetCoordinateCell(Document& doc, int column, std::u16string_view text, int row, bool clear) {
  if (column != kColLng && column != kColLat) return;
  std::u16string shown;
  if (ShownCoordinateText(doc.display, column, text, shown)) {
    SetPoiCell(doc, row, column, shown);
  } else if (clear) {
    SetPoiCell(doc, row, column, u"");
  }
}

void SetPhoneCell(Document& doc, std::u16string_view text, int row) {
  std::u16string out;
  PhoneCellText(doc.kind, text, out);
  SetPoiCell(doc, row, kColPhone, out);
}

void PhoneCellText(DocumentKind kind, std::u16string_view text, std::u16string& out) {
  out.clear();
  if (text.empty()) return;
  std::u16string t(text);
  CleanText(t);
  // Camera speeds are digits only, capped at 1000 while reading so long digit strings cannot
  // overflow; non-zero values are clamped to 20 to 140 and rounded down to tens: "57" gives 50,
  // "5" gives 20, "9999" gives 140, "0" stays 0.
  if (kind == DocumentKind::Cameras) {
    if (t.empty() || !std::all_of(t.begin(), t.end(), IsDigit)) return;
    long long n = 0;
    for (char16_t c : t) n = std::min<long long>(n * 10 + (c - u'0'), 1000);
    if (n != 0) n = std::clamp<long long>(n, 20, 140) / 10 * 10;
    out = IntToU16(n);
    return;
  }
  if (t.size() > kMaxCellChars[kColPhone]) {
    t.resize(kMaxCellChars[kColPhone]);
    CleanText(t);
  }
  char16_t before = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    // Other characters become spaces, then runs of spaces shrink to one and a leading space is
    // dropped: "(01) 23" gives "01 23".
    if (!IsDigit(c) && c != u'+' && c != u'-' && c != u' ' && c != u'#' && c != u'*') c = u' ';
    // A space stays only after a character that was not (or did not become) a space.
    if (c != u' ' || (i > 0 && before != u' ')) out.push_back(c);
    before = c;
  }
}

void SetCommentCell(Document& doc, std::u16string_view text, int row) {
  std::u16string t;
  CommentCellText(doc.kind, text, t);
  SetPoiCell(doc, row, kColComment, t);
}

// Camera and phonebook documents accept only their fixed type texts; anything else, after the same
// cleaning, gives an empty comment.
void CommentCellText(DocumentKind kind, std::u16string_view text, std::u16string& t) {
  t.assign(text.substr(0, kMaxCellChars[kColComment]));
  if (!t.empty()) {
    for (char16_t& c : t)
      if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    CleanText(t);
  }
  // text_of is CameraTypeText or PhonebookTypeText, each compared with the cleaned text.
  auto one_of = [&t](auto text_of, int count) {
    for (int i = 0; i < count; ++i)
      if (t == text_of(i)) return true;
    return false;
  };
  if (kind == DocumentKind::Cameras && !one_of(CameraTypeText, kCameraTypeCount)) t.clear();
  if (kind == DocumentKind::Phonebook && !one_of(PhonebookTypeText, kPhonebookTypeCount)) t.clear();
}

// excepted skips one row; -1 skips none.
int FindRowByName(const Document& doc, std::u16string_view name, int excepted) {
  const int rows = doc.table.RowCount();
  for (int i = 0; i < rows; ++i)
    if (i != excepted && doc.table.CellEquals(i, kColName, name)) return i;
  return -1;
}

// Finds the base by its distance mark instead of reading base_row.
int FindBaseRow(const Document& doc) {
  const int rows = doc.table.RowCount();
  for (int i = 0; i < rows; ++i)
    if (doc.table.Distance(i) == BaseRowMark) return i;
  return -1;
}

void DeletePoiRow(Document& doc, int row) {
  if (row < 0 || row >= doc.table.RowCount()) return;
  doc.changes().BeforeRowChange(row);
  const JournalState state = doc.journal.state();
  int flag = 0;
  // base_row becomes -1 when the base itself goes, with flag 1 or 2 telling which kind it was, and
  // shifts down by one when a row above it goes.
  if (row == doc.base_row) {
    flag = doc.base_is_temporary ? 2 : 1;
    doc.base_row = -1;
  } else if (row < doc.base_row) {
    --doc.base_row;
  }
  UndoNode* node = nullptr;
  // During replay or a pending insert no node is made, so the row is removed outright instead of
  // being kept in the node for undo.
  if (state != JournalState::Replaying && state != JournalState::PendingInsert)
    node = RecordCommandChange(doc, UndoKind::DeleteRow, row, flag);
  if (node) node->saved_row = doc.table.ExtractRow(row);
  else doc.table.RemoveRow(row);
  doc.changes().RowRemoved(row);
}

void AbandonNewRow(Document& doc, int row) {
  // The parked insert is dropped first so the journal forgets the row before it goes; no undo
  // record is made.
  doc.journal.DiscardParkedInsert();
  if (row < 0 || row >= doc.table.RowCount()) return;
  doc.changes().BeforeRowChange(row);
  if (row < doc.base_row) --doc.base_row;
  doc.table.RemoveRow(row);
  doc.changes().RowRemoved(row);
}

void MovePoiRow(Document& doc, int row, int direction) {
  const int rows = doc.table.RowCount();
  // A negative direction picks the neighbour above, any other the one below; a move past either
  // end does nothing.
  const int other = row + (direction < 0 ? -1 : 1);
  if (row < 0 || row >= rows || other < 0 || other >= rows) return;
  if (doc.journal.state() != JournalState::Replaying)
    RecordCommandChange(doc, direction < 0 ? UndoKind::MoveUp : UndoKind::MoveDown, other);
  doc.changes().BeforeRowChange(row);
  doc.changes().BeforeRowChange(other);
  doc.table.SwapCells(row, other);
  doc.table.SwapIds(row, other);
  doc.table.SetSelected(row, false);
  doc.table.SetSelected(other, true);
  doc.table.SetFocused(other);
  if (doc.base_row >= 0) {
    if (doc.base_row == row) doc.base_row = other;
    else if (doc.base_row == other) doc.base_row = row;
    // Distances are refreshed for both rows and for the row after the lower one, and only when
    // there is a base.
    RefreshDistances(doc, std::min(row, other), false);
    RefreshDistances(doc, std::max(row, other), false);
    if (std::max(row, other) + 1 < rows) RefreshDistances(doc, std::max(row, other) + 1, false);
  }
  doc.view().RedrawRow(row);
  doc.view().RedrawRow(other);
  // Scrolls so that three rows beyond the destination, in the direction of the move, are in view:
  // moving row 10 down shows row 14.
  doc.view().ShowRow(std::clamp(other + 3 * (other - row), 0, rows - 1));
  doc.changes().RowsExchanged(row, other);
  MarkEdited(doc);
}

}  // namespace quill
