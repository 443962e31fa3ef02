/*
 * Implements the in-place cell editor: each document kind and column gets a text box or a
 * drop-down, typed characters are filtered per column, and Tab moves through the editable columns.
 * A CellEditSession opens with BeginEdit on a row and the document's current column. It then takes
 * input through SetText or SelectItem. Commit cleans the text, runs Validate, then Store and
 * Close. CommitAndMove reopens on the next column of the same row, and Abandon drops a new row
 * that never got a name. The session writes its changes straight into the Document: the current
 * column, the journal state, the modified and title flags, and the selection.
 */
#include "editing/cell_edit_session.h"

#include <algorithm>
#include <array>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_table.h"
#include "core/text.h"
#include "editing/command_common.h"

namespace quill {
namespace {

// Backspace and the Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z keys reach the box as these character codes.
// The typing filter has to let them through, or the coordinate and phone boxes would lose these
// editing keys.
constexpr char16_t kBackspace = 0x08, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlZ = 0x1A;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsEditingKey(char16_t c) {
  return c == kBackspace || c == kCtrlC || c == kCtrlV || c == kCtrlX || c == kCtrlZ;
}

bool IsPhoneCharacter(char16_t c) {
  return IsDigit(c) || c == u' ' || c == u'#' || c == u'*' || c == u'+' || c == u'-';
}

// Case folding for the drop-down match: ASCII and Latin-1 letters.
char16_t Fold(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// In a camera file the name is not checked: Validate replaces it with CameraRowName. The temporary
// base row is the one exception and is checked as in any other file.
bool NameColumnValidated(const Document& doc, int row) {
  return doc.kind != DocumentKind::Cameras || IsTemporaryBaseRow(doc, row);
}

// Columns the editor can open on; the others fall back to Nombre.
bool EditableColumn(const Document& doc, int column) {
  // Anything outside Nombre..Comentario is refused, so Distancia and out-of-range values make
  // BeginEdit and NextEditColumn fall back or skip.
  if (column < kColName || column > kColComment) return false;
  if (doc.kind == DocumentKind::Phonebook && (column == kColLng || column == kColLat)) return false;
  return !(doc.compact_records && column == kColComment);
}

}  // namespace

EditorLayout EditorLayoutFor(DocumentKind kind, int column) {
  EditorLayout layout;
  // The speed list is "0" followed by 20, 30, ... 140, which makes 14 items. default_item is the
  // index where kDefaultCameraSpeed is pushed: a default of 50 would be index 4. A default outside
  // that sequence leaves default_item at -1.
  if (kind == DocumentKind::Cameras && column == kColPhone) {
    layout.kind = EditorKind::DropDown;
    layout.items.push_back(IntToU16(0));
    for (int speed = 20; speed <= 140; speed += 10) {
      if (speed == kDefaultCameraSpeed) layout.default_item = static_cast<int>(layout.items.size());
      layout.items.push_back(IntToU16(speed));
    }
    layout.prompt_id = msg::kChooseSpeedLimit;
  } else if (kind == DocumentKind::Cameras && column == kColComment) {
    layout.kind = EditorKind::DropDown;
    for (int i = 0; i < kCameraTypeCount; ++i) layout.items.emplace_back(CameraTypeText(i));
    layout.default_item = 0;
    layout.prompt_id = msg::kChooseCameraType;
  } else if (kind == DocumentKind::Phonebook && column == kColComment) {
    layout.kind = EditorKind::DropDown;
    for (int i = 0; i < kPhonebookTypeCount; ++i) layout.items.emplace_back(PhonebookTypeText(i));
    layout.default_item = 0;
    layout.prompt_id = msg::kChooseIcon;
  } else {
    // The clamp keeps the kMaxCellChars lookup in range. The prompt id assumes the column prompts
    // follow kEnterName consecutively in column order.
    const int c = std::clamp(column, 0, kDataColumnCount - 1);
    layout.limit = kMaxCellChars[c];
    layout.prompt_id = msg::kEnterName + c;
  }
  return layout;
}

std::u16string EditorStatusPrompt(DocumentKind kind, int column) {
  std::u16string prompt(LoadText(EditorLayoutFor(kind, column).prompt_id));
  prompt += u' ';
  prompt += LoadText(msg::kTabMovesColumn);
  return prompt;
}

// Only the typed characters of a text box pass through here. The name refuses the same two
// characters that Validate refuses. Coordinates accept digits, editing keys, the listed
// punctuation and a hemisphere letter in either case: E/W for Lng and N/S for Lat.
bool TypingFilterPasses(int column, char16_t ch) {
  switch (column) {
    case kColName: return ch != u'>' && ch != u'|';
    case kColLng:
    case kColLat: {
      if (IsDigit(ch) || IsEditingKey(ch)) return true;
      if (ch == u' ' || ch == u'"' || ch == u'\'' || ch == u'+' || ch == u'-' || ch == u'.' || ch == 0xB0) {
        return true;
      }
      // Only ASCII lowercase is raised, and only for the hemisphere test; the character itself is
      // unchanged.
      const char16_t upper = ch >= u'a' && ch <= u'z' ? ch - 0x20 : ch;
      return column == kColLng ? upper == u'E' || upper == u'W' : upper == u'S' || upper == u'N';
    }
    case kColPhone: return IsPhoneCharacter(ch) || IsEditingKey(ch);
    case kColComment: return true;
    default: return false;
  }
}

// The cell text is a prefix compared letter by letter after Fold, and the first match wins. With
// the speed list "0","20","30",...: cell "30" skips "0" because it is shorter, fails on "20", and
// matches index 2. Cell "1" matches "100" before "110".
int MatchDropDownItem(const std::vector<std::u16string>& items, std::u16string_view cell_text,
                      int default_item) {
  // An empty cell would match the first item; it gets the default instead.
  if (cell_text.empty()) return default_item;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::u16string& item = items[i];
    if (item.size() < cell_text.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < cell_text.size() && same; ++k) same = Fold(item[k]) == Fold(cell_text[k]);
    if (same) return static_cast<int>(i);
  }
  return default_item;
}

int NextEditColumn(const Document& doc, int column, bool backward) {
  const bool lng_first = doc.display.lng_first;
  // Lng and Lat swap places to follow lng_first, so Tab moves in the table's screen order.
  const std::array<int, kColumnCount> order = {kColDistance, kColName,  lng_first ? kColLng : kColLat,
                                               lng_first ? kColLat : kColLng, kColPhone, kColComment};
  const auto at = std::find(order.begin(), order.end(), column);
  // A column missing from the order is treated as Nombre, at position 1.
  int i = at == order.end() ? 1 : static_cast<int>(at - order.begin());
  // Going backward steps by kColumnCount - 1, which is -1 modulo kColumnCount, so i never goes
  // negative. Starting from Nombre, backward wraps to Comentario, because Distancia is never
  // editable.
  const int step = backward ? kColumnCount - 1 : 1;
  // At most one full turn of the order. If nothing is editable, the result is Nombre.
  for (int tries = 0; tries < kColumnCount; ++tries) {
    i = (i + step) % kColumnCount;
    if (EditableColumn(doc, order[i])) return order[i];
  }
  return kColName;
}

bool CellOpensOnDoubleClick(const Document& doc, int column) {
  // This is wider than EditableColumn: in a phonebook a double click on Lng or Lat still opens,
  // and BeginEdit then falls back to Nombre if the current column is not editable.
  if (column == kColDistance || column < 0 || column >= kColumnCount) return false;
  return !(doc.compact_records && column == kColComment);
}

CellEditSession::CellEditSession(Document& doc, Prompter& prompter, Clock& clock, Progress* progress)
    : doc_(doc), prompter_(prompter), clock_(clock), progress_(progress) {}

// Opens a new journal step, so whatever the commit stores becomes one undo step. It clears the
// selection and focus so only the editor marks the row. It loads either the matched drop-down item
// or the cell text, cut to the limit; an empty name cell gets a default name built from the clock.
// commit_succeeded_ stays false until input arrives.
bool CellEditSession::BeginEdit(int row) {
  PoiTable& t = doc_.table;
  if (row < 0 || row >= t.RowCount()) return false;
  doc_.journal.SetState(JournalState::NewStep);
  t.SelectAll(false);
  t.SetFocused(-1);
  doc_.view().RedrawAll();
  // Distancia, or a column the document kind doesn't allow, opens the editor on Nombre and changes
  // the document's current column too.
  if (!EditableColumn(doc_, doc_.current_column)) doc_.current_column = kColName;
  row_ = row;
  column_ = doc_.current_column;
  doc_.view().ShowRow(row);

  layout_ = EditorLayoutFor(doc_.kind, column_);
  const std::u16string cell = GetPoiCell(doc_, row, column_);
  if (layout_.kind == EditorKind::DropDown) {
    selected_item_ = MatchDropDownItem(layout_.items, cell, layout_.default_item);
    text_.clear();
  } else {
    selected_item_ = -1;
    text_ = cell.empty() && column_ == kColName ? DefaultRowName(doc_.kind, clock_.Now()) : cell;
    if (text_.size() > layout_.limit) text_.resize(layout_.limit);
    // The widget selects the whole preloaded text, so typing replaces it.
    select_all_ = true;
  }
  if (progress_ != nullptr) progress_->ShowStatus(EditorStatusPrompt(doc_.kind, column_));
  // The Close of this session sets status_reset again.
  doc_.status_reset = false;
  commit_succeeded_ = false;
  open_ = true;
  return true;
}

bool CellEditSession::EditSelected() { return BeginEdit(doc_.table.FirstSelected()); }

// Overlong text is cut here, so a paste longer than the limit keeps only its start. Either kind of
// input marks commit_succeeded_.
void CellEditSession::SetText(std::u16string_view text) {
  if (!open_ || layout_.kind != EditorKind::TextBox) return;
  text_.assign(text.substr(0, layout_.limit));
  commit_succeeded_ = true;
}

void CellEditSession::SelectItem(int index) {
  if (!open_ || layout_.kind != EditorKind::DropDown) return;
  if (index < 0 || index >= static_cast<int>(layout_.items.size())) return;
  selected_item_ = index;
  commit_succeeded_ = true;
}

// showing_message_ is set for as long as the message box is up. A commit caused by the editor
// losing focus to that box is therefore refused at once in Commit. Afterwards the whole text is
// selected for retyping.
bool CellEditSession::Refuse(int message_id) {
  showing_message_ = true;
  prompter_.Ask(message_id, u"", Buttons::Ok, MessageIcon::Information);
  showing_message_ = false;
  select_all_ = true;
  commit_succeeded_ = false;
  return false;
}

CellEditSession::Check CellEditSession::Validate(std::u16string& text, std::u16string_view typed) {
  if (layout_.kind == EditorKind::DropDown) return Check::Accepted;
  switch (column_) {
    case kColLng:
    case kColLat: {
      // An empty coordinate is allowed except in the temporary base row, which needs both.
      if (text.empty()) {
        if (!IsTemporaryBaseRow(doc_, row_)) return Check::Accepted;
        Refuse(msg::kBaseCoordinatesEmpty);
        return Check::Refused;
      }
      const Axis axis = column_ == kColLng ? Axis::Lng : Axis::Lat;
      // The parse works on the uncleaned text, and its display form replaces the cell text. A
      // refused parse names the axis in its message.
      const std::optional<std::u16string> display = ParseCoordinateInput(doc_.display, typed, axis);
      if (!display) {
        Refuse(axis == Axis::Lng ? msg::kBadLongitude : msg::kBadLatitude);
        return Check::Refused;
      }
      text = *display;
      return Check::Accepted;
    }
    case kColName: {
      if (!NameColumnValidated(doc_, row_)) {
        text = CameraRowName();
        return Check::Accepted;
      }
      if (text.empty()) {
        Refuse(msg::kNameEmpty);
        return Check::Refused;
      }
      if (text.find_first_of(u">|") != std::u16string::npos) {
        Refuse(msg::kNameBadCharacters);
        return Check::Refused;
      }
      // The duplicate search leaves out the edited row itself. OK keeps the name but marks it as a
      // duplicate, so CommitAndMove stays on the cell. Cancel refuses and keeps the editor open.
      if (doc_.display.check_name && FindRowByName(doc_, text, row_) >= 0) {
        showing_message_ = true;
        const Answer answer = prompter_.Ask(msg::kNameExists, u"", Buttons::OkCancel, MessageIcon::Question);
        showing_message_ = false;
        if (answer != Answer::Ok) {
          select_all_ = true;
          commit_succeeded_ = false;
          return Check::Refused;
        }
        return Check::AcceptedDuplicate;
      }
      return Check::Accepted;
    }
    case kColPhone:
      // The character check applies in every file kind except cameras.
      if (doc_.kind != DocumentKind::Cameras && !std::all_of(text.begin(), text.end(), IsPhoneCharacter)) {
        Refuse(msg::kBadPhone);
        return Check::Refused;
      }
      return Check::Accepted;
    default:
      return Check::Accepted;
  }
}

// Storing an unchanged text does nothing: no journal entry and no modified flag. A coordinate
// change with a base point set refreshes distances. On the base row itself the base point is set
// again; on any other row only that row's distance is refreshed.
void CellEditSession::Store(const std::u16string& text) {
  const std::u16string old = GetPoiCell(doc_, row_, column_);
  if (text == old) return;
  if (column_ != kColName || !old.empty()) {
    SetPoiCell(doc_, row_, column_, text);
    if ((column_ == kColLng || column_ == kColLat) && doc_.base_row >= 0) {
      if (row_ == doc_.base_row) {
        SetBaseRow(doc_, row_, true);
      } else {
        RefreshRowDistance(doc_, row_);
      }
    }
  } else if (doc_.journal.HasParkedInsert()) {
    // The new row's parked insert becomes its step; the name needs no change of its
    // own, since undoing the insert removes the row with it.
    UndoJournal& journal = doc_.journal;
    journal.SetState(JournalState::NewStep);
    journal.RecordChange(UndoKind::InsertRow, row_, doc_.modified, 0);
    const JournalState state = journal.state();
    // Replaying keeps the journal from recording the name as a second change, then the previous
    // state comes back.
    journal.SetState(JournalState::Replaying);
    SetPoiCell(doc_, row_, column_, text);
    journal.SetState(state);
  } else {
    SetPoiCell(doc_, row_, column_, text);
  }
  // Edits of the temporary base row leave the document unmodified, but the title is still
  // refreshed.
  if (!IsTemporaryBaseRow(doc_, row_)) doc_.modified = true;
  doc_.title_refresh = true;
}

// Column widths are fitted to the new content. Distancia is fitted too when coordinates changed
// and it is shown. If nothing is selected, the edited row is reselected, clamped to the last row.
// For example, a 6-row table whose new row 5 was abandoned now has 5 rows, so row 4 is selected.
void CellEditSession::Close() {
  open_ = false;
  select_all_ = false;
  FitChangedColumn(doc_, column_);
  if ((column_ == kColLng || column_ == kColLat) && doc_.display.show_distance) {
    FitChangedColumn(doc_, kColDistance);
  }
  PoiTable& t = doc_.table;
  const int n = t.RowCount();
  if (t.SelectedCount() == 0 && n > 0) {
    const int row = std::min(row_, n - 1);
    t.SetSelected(row, true);
    t.SetFocused(row);
    doc_.view().ShowRow(row);
  }
  doc_.status_reset = true;
}

// A drop-down with no item chosen (selected_item_ -1) commits an empty text. Validate may rewrite
// the text before Store.
EditResult CellEditSession::Commit() {
  last_commit_duplicate_ = false;
  if (!open_ || showing_message_) return EditResult::Refused;
  std::u16string text;
  if (layout_.kind == EditorKind::DropDown) {
    if (selected_item_ >= 0) text = layout_.items[selected_item_];
  } else {
    text = text_;
  }
  const std::u16string typed = text;
  CleanText(text);
  const Check check = Validate(text, typed);
  if (check == Check::Refused) return EditResult::Refused;
  Store(text);
  Close();
  // Set after Close so CommitAndMove can read it. The reset at the top of Commit clears it for a
  // refused or ignored commit.
  last_commit_duplicate_ = check == Check::AcceptedDuplicate;
  return EditResult::Closed;
}

EditResult CellEditSession::CommitAndMove(bool backward) {
  const EditResult result = Commit();
  // After the duplicate-name question the person wanted to look again: no move.
  if (result != EditResult::Closed || last_commit_duplicate_) return result;
  // The new column becomes the document's current column, and BeginEdit reopens on it in the same
  // row as a new undo step.
  doc_.current_column = NextEditColumn(doc_, column_, backward);
  return BeginEdit(row_) ? EditResult::Moved : EditResult::Closed;
}

void CellEditSession::Abandon() {
  if (!open_) return;
  PoiTable& t = doc_.table;
  // An empty name marks a row whose name was never committed. Outside cameras, Validate refuses an
  // empty name, so such a row can only be one just inserted.
  if (row_ < t.RowCount() && t.CellEmpty(row_, kColName)) {
    // A new row whose name was never committed goes without a trace in the journal.
    AbandonNewRow(doc_, row_);
    // With adjacent distances, the row that now sits at row_ follows a different row, so its
    // distances are computed again.
    if (doc_.base_row >= 0 && doc_.display.adjacent_distances && row_ < t.RowCount()) {
      RefreshDistances(doc_, row_, false);
    }
  }
  Close();
}

}  // namespace quill
