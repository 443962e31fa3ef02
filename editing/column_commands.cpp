/*
 * Holds the dialog states and commands for column-wide edits: combining two parts into one column,
 * deleting chosen column data, clearing one column, cutting comments at the address arrow,
 * jittering coordinates and fitting the columns. A dialog state decides when OK is enabled, and
 * its command returns at once when OK is not enabled. Most commands gather their rows, make their
 * cell writes inside one EditStep scope, then fit the changed columns and pass FinishCommand
 * whether anything changed. A coordinate change clears the base row.
 */
#include "editing/column_commands.h"

#include <algorithm>

#include "core/edit_step.h"
#include "core/coordinates.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_table.h"
#include "core/text.h"
#include "editing/command_common.h"

namespace quill {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An empty text does not count as digits.
bool AllDigits(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int PartColumn(CombinePart part) {
  switch (part) {
    case CombinePart::Name: return kColName;
    case CombinePart::Phone: return kColPhone;
    case CombinePart::Comment: return kColComment;
    default: return -1;
  }
}

void ChooseBox(CombineBox& box, CombinePart part) {
  switch (part) {
    case CombinePart::Text:
      // The Text part gets free text defaulting to "@", up to kMaxCellRead units. The Serial part
      // gets digits only, defaulting to "01", up to 9 units. Column parts get a disabled box.
      box = {true, u"@", kMaxCellRead, false};
      break;
    case CombinePart::Serial:
      box = {true, u"01", 9, true};
      break;
    default:
      box = {};
      break;
  }
}

void SetBoxText(CombineBox& box, std::u16string_view text) {
  if (!box.enabled) return;
  // Text pasted into an enabled box is cut to the box's limit; a disabled box ignores it.
  box.text.assign(text.substr(0, box.limit));
}

bool BoxUsable(const CombineBox& box) {
  // A disabled box never holds OK back. An enabled one needs non-blank text, and only digits when
  // digits_only is set.
  if (!box.enabled) return true;
  if (CleanedText(box.text).empty()) return false;
  return !box.digits_only || AllDigits(box.text);
}

// Cuts to `limit` units without leaving half of a surrogate pair at the end.
void CutText(std::u16string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  // Example: a limit of 3 on "ab" followed by a surrogate pair leaves "ab" plus a high surrogate,
  // which is then dropped, leaving "ab".
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

}  // namespace

// ---- Combine column data ----

CombineColumnsDialogState::CombineColumnsDialogState(bool compact) : compact_records(compact) {
  // The dialog opens with free text in front of the name.
  ChooseFront(CombinePart::Text);
  ChooseEnd(CombinePart::Name);
}

void CombineColumnsDialogState::ChooseFront(CombinePart part) {
  front = part;
  ChooseBox(front_box, part);
}

void CombineColumnsDialogState::ChooseEnd(CombinePart part) {
  end = part;
  ChooseBox(end_box, part);
}

void CombineColumnsDialogState::SetFrontText(std::u16string_view text) { SetBoxText(front_box, text); }
void CombineColumnsDialogState::SetEndText(std::u16string_view text) { SetBoxText(end_box, text); }

bool CombineColumnsDialogState::PairAllowed() const {
  // Rows: the front part; columns: the end part (both in CombinePart order).
  static constexpr bool kAllowed[5][5] = {
      // end: Text   Serial Name   Phone  Comment
      {false, false, true, true, true},    // front Text
      {false, false, true, false, false},  // front Serial
      {true, true, false, true, true},     // front Name
      {true, false, true, false, true},    // front Phone
      {true, false, true, true, false},    // front Comment
  };
  // The table is indexed by enum value. A part never pairs with itself, and Text and Serial never
  // pair with each other, so every allowed pair has at least one column part. For example, front
  // Serial with end Phone is refused.
  if (!kAllowed[static_cast<int>(front)][static_cast<int>(end)]) return false;
  // Compact records carry no comment.
  if (compact_records) {
    if (front == CombinePart::Comment) return false;
    if ((front == CombinePart::Text || front == CombinePart::Serial) && end == CombinePart::Comment) {
      return false;
    }
  }
  return true;
}

bool CombineColumnsDialogState::OkEnabled() const {
  return PairAllowed() && BoxUsable(front_box) && BoxUsable(end_box);
}

int CombineColumnsDialogState::DestinationColumn() const {
  const int column = PartColumn(front);
  // The front part's column wins when it has one. Text + Phone writes to Phone; Name + Comment
  // writes to Name.
  return column >= 0 ? column : PartColumn(end);
}

SerialNumbering::SerialNumbering(std::u16string_view box_text, int count) {
  for (char16_t c : box_text) {
    if (!IsDigit(c)) break;
    // The leading digits are read as the start number.
    start = start * 10 + (c - u'0');
  }
  if (box_text.size() > 1 && box_text.front() == u'0') {
    // A leading zero pads every number to the width of the last one, with zero rows treated as
    // one. Example: "01" with 120 rows gives width 3 and "001".."120". With 5 rows it gives width
    // 1 and "1".."5". "007" with 5 rows gives "07".."11".
    width = static_cast<int>(IntToU16(start + std::max(count, 1) - 1).size());
  }
}

std::u16string SerialNumbering::Text(int index) const {
  std::u16string digits = IntToU16(start + index);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

void CombineColumnsCommand(Document& doc, const CombineColumnsDialogState& dialog, Progress* progress) {
  if (!dialog.OkEnabled()) return;
  const std::vector<int> rows = ColumnCommandRows(doc);
  if (rows.empty()) return;
  ShowCommandStatus(progress, msg::kCombiningColumns);
  const int destination = dialog.DestinationColumn();
  // When neither part is Serial, the end box is used here, but `serial` is never read.
  const CombineBox& serial_box = dialog.front == CombinePart::Serial ? dialog.front_box : dialog.end_box;
  const SerialNumbering serial(serial_box.text, static_cast<int>(rows.size()));

  auto part_text = [&](CombinePart part, const CombineBox& box, int row, int index) {
    switch (part) {
      case CombinePart::Text: return box.text;
      case CombinePart::Serial: return serial.Text(index);
      default: return GetPoiCell(doc, row, PartColumn(part));
    }
  };

  {
    EditStep step(doc);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = rows[i];
      const int index = static_cast<int>(i);
      std::u16string text = part_text(dialog.front, dialog.front_box, row, index) +
                            part_text(dialog.end, dialog.end_box, row, index);
      // The joined text is cut to the cell limit without splitting a surrogate pair.
      CutText(text, kMaxCellRead);
      if (destination == kColName && CleanName(text) == 0) continue;  // a row keeps its name
      // Phone and comment go through their own setters, and anything else is written to the name.
      if (destination == kColPhone) {
        SetPhoneCell(doc, text, row);
      } else if (destination == kColComment) {
        SetCommentCell(doc, text, row);
      } else {
        SetPoiCell(doc, row, kColName, text);
      }
    }
  }
  // Fitting and finishing happen after the step has closed.
  FitChangedColumn(doc, destination);
  FinishCommand(doc, true);
}

// ---- Delete column data ----

bool DeleteColumnDataDialogState::BoxEnabled(int box) const {
  // The line-number and final-number boxes exist only for plain documents, and phonebooks have no
  // coordinate boxes; an out-of-range index is never enabled.
  if (box < 0 || box >= kColumnDataBoxCount) return false;
  if (kind != DocumentKind::Plain && (box == kBoxLineNumber || box == kBoxFinalNumber)) return false;
  if (kind == DocumentKind::Phonebook && (box == kBoxLng || box == kBoxLat)) return false;
  return true;
}

void DeleteColumnDataDialogState::SetChecked(int box, bool on) {
  // A disabled box keeps whatever check it had, but `on` and OkEnabled ignore it.
  if (BoxEnabled(box)) checked[box] = on;
}

bool DeleteColumnDataDialogState::OkEnabled() const {
  for (int box = 0; box < kColumnDataBoxCount; ++box) {
    if (checked[box] && BoxEnabled(box)) return true;
  }
  return false;
}

std::u16string WithoutLineNumber(std::u16string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && IsDigit(name[digits])) ++digits;
  // A name with no leading digits, or made only of digits, is returned unchanged. Otherwise, for
  // example, "12 Mill" becomes CleanedText(" Mill").
  if (digits == 0 || digits == name.size()) return std::u16string(name);
  return CleanedText(name.substr(digits));
}

std::u16string WithoutFinalNumbering(std::u16string_view name) {
  std::size_t keep = name.size();
  while (keep > 0 && IsDigit(name[keep - 1])) --keep;
  // Example: "Mill 3" becomes CleanedText("Mill "). A name without trailing digits, or made only
  // of digits, is returned unchanged.
  if (keep == name.size() || keep == 0) return std::u16string(name);
  return CleanedText(name.substr(0, keep));
}

void DeleteColumnDataCommand(Document& doc, const DeleteColumnDataDialogState& dialog, Progress* progress) {
  if (!dialog.OkEnabled()) return;
  const std::vector<int> rows = ColumnCommandRows(doc);
  if (rows.empty()) return;
  auto on = [&](int box) { return dialog.checked[box] && dialog.BoxEnabled(box); };
  // Maps each box to the column it empties; the two numbering boxes map to -1 because they shorten
  // the name instead.
  static constexpr int kEmptiedColumn[kColumnDataBoxCount] = {-1, -1, kColLng, kColLat, kColPhone,
                                                              kColComment};
  ShowCommandStatus(progress, msg::kClearingColumns);
  bool changed = false;
  {
    EditStep step(doc);
    auto store = [&](int row, int column, std::u16string_view text) {
      SetPoiCell(doc, row, column, text);
      changed = true;
    };
    for (int row : rows) {
      // Both numbering boxes can apply to one row, the second reading the name the first stored.
      // Example: "12 Mill 3" becomes "Mill 3", then "Mill".
      for (int box : {kBoxLineNumber, kBoxFinalNumber}) {
        if (!on(box) || doc.table.CellEmpty(row, kColName)) continue;
        const std::u16string name = GetPoiCell(doc, row, kColName);
        const std::u16string shorter =
            box == kBoxLineNumber ? WithoutLineNumber(name) : WithoutFinalNumbering(name);
        // A row never loses its whole name.
        if (shorter != name && !shorter.empty()) store(row, kColName, shorter);
      }
      for (int box = kBoxLng; box < kColumnDataBoxCount; ++box) {
        // Only non-empty cells are written, so `changed` is set only when something was actually
        // cleared.
        if (on(box) && !doc.table.CellEmpty(row, kEmptiedColumn[box])) store(row, kEmptiedColumn[box], u"");
      }
    }
  }
  // The base row is cleared whenever a coordinate box is on, even if no cell changed.
  if (doc.base_row >= 0 && (on(kBoxLng) || on(kBoxLat))) SetBaseRow(doc, -1, true);
  FitChangedColumns(doc);
  FinishCommand(doc, changed);
}

// ---- Header popup and POI menu ----

void ClearColumnCommand(Document& doc, Progress* progress) {
  const int column = doc.current_column;
  // Only the columns from longitude to comment can be cleared; the name column is excluded.
  if (column < kColLng || column > kColComment) return;
  ShowCommandStatus(progress, msg::kClearingColumns);
  bool changed = false;
  {
    EditStep step(doc);
    const int n = doc.table.RowCount();
    // A temporary base row sits at row 0 and is skipped.
    for (int row = doc.base_is_temporary ? 1 : 0; row < n; ++row) {
      if (doc.table.CellEmpty(row, column)) continue;
      SetPoiCell(doc, row, column, u"");
      changed = true;
    }
  }
  if ((column == kColLng || column == kColLat) && doc.base_row >= 0) SetBaseRow(doc, -1, true);
  FitChangedColumn(doc, column);
  FinishCommand(doc, changed);
}

void ClearAfterArrowCommand(Document& doc, Progress* progress) {
  const std::u16string_view arrow = LoadText(msg::kAddressArrow);
  ShowCommandStatus(progress, msg::kClearingColumns);
  bool changed = false, modified = false;
  {
    EditStep step(doc);
    const int n = doc.table.RowCount();
    for (int row = 0; row < n; ++row) {
      std::u16string comment = GetPoiCell(doc, row, kColComment);
      // The comment is cut at the first occurrence of the arrow text and then cleaned.
      const std::size_t at = comment.find(arrow);
      if (at == std::u16string::npos) continue;
      comment.resize(at);
      CleanText(comment);
      SetPoiCell(doc, row, kColComment, comment);
      changed = true;
      // Any cut refits the comment column, but a cut in the temporary base row alone leaves the
      // document unmodified.
      if (!IsTemporaryBaseRow(doc, row)) modified = true;
    }
  }
  if (changed) FitChangedColumn(doc, kColComment);
  FinishCommand(doc, modified);
}

void CorrectCoordinatesCommand(Document& doc, Clock& clock, RandomSource& random, Progress* progress) {
  PoiTable& t = doc.table;
  std::vector<int> rows = t.SelectedRows();
  // Without a selection, every row is corrected.
  if (rows.empty()) {
    rows.resize(t.RowCount());
    for (int r = 0; r < t.RowCount(); ++r) rows[r] = r;
  }
  if (rows.empty()) return;
  ShowCommandStatus(progress, msg::kCorrectingCoordinates);
  random.Seed(clock.TickCountMs());
  // This step lives until the function returns, so SetBaseRow and FinishCommand run inside it.
  EditStep step(doc, EditStep::Journal::NewStep, EditStep::Redraw::Keep);
  bool modified = false;
  for (int row : rows) {
    // Rows missing either coordinate are left as they are.
    if (t.CellEmpty(row, kColLng) || t.CellEmpty(row, kColLat)) continue;
    for (Axis axis : {Axis::Lng, Axis::Lat}) {
      // The axis value doubles as its column index.
      const int column = static_cast<int>(axis);
      const std::int32_t limit = axis == Axis::Lng ? kMaxLngE5 : kMaxLatE5;
      const std::int64_t moved =
          static_cast<std::int64_t>(CoordinateToE5(GetPoiCell(doc, row, column))) + random.Next() % 5 - 2;
      // The value is in hundred-thousandths of a degree and is shifted by Next() % 5 - 2; for
      // example, a remainder of 4 moves it up by 2. The result is then clamped, so a longitude
      // already at kMaxLngE5 cannot go past it.
      const std::int64_t value = std::clamp<std::int64_t>(moved, -limit, limit);
      SetPoiCell(doc, row, column, FormatCoordinate(doc.display, axis, static_cast<double>(value) / 100000.0));
    }
    if (!IsTemporaryBaseRow(doc, row)) modified = true;
  }
  if (doc.base_row >= 0) SetBaseRow(doc, -1, true);
  FinishCommand(doc, modified);
}

void FitColumnsCommand(Document& doc, Progress* progress) {
  ShowCommandStatus(progress, msg::kFittingColumns);
  // Fitting changes only the view, so there is no edit step and nothing is marked modified.
  doc.view().FitAllColumns();
  doc.status_reset = true;
}

}  // namespace quill
