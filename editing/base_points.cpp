/*
 * Keeps the profile's numbered base point list and uses its entries as the base row of the
 * distance column. Entries live under "BP List 1" onward, each as five fields joined by ">".
 * ReadBasePointList stops at the first missing key and skips values that are empty or start with
 * ">". The document functions insert or move the base row and open journal steps so undo can
 * restore it. MyBasePointsDialogState edits a copy of the list and writes it back only in Close.
 */
#include "editing/base_points.h"

#include <algorithm>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr char16_t kBasePoints[] = u"Base Points";
constexpr char16_t kListKeyPrefix[] = u"BP List ";
// Joins the fields inside an entry value. A value starting with it counts as unused.
constexpr char16_t kSeparator = u'>';

std::u16string ListKey(int number) { return kListKeyPrefix + IntToU16(number); }

// The key's number when it is a BP List key, else 0.
int ListKeyNumber(std::u16string_view key) {
  std::u16string_view prefix = kListKeyPrefix;
  // A key no longer than the prefix has no number, so "BP List " alone gives 0.
  if (key.size() <= prefix.size()) return 0;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = key[i];
    // Only ASCII letters are folded, so the prefix matches in any case; "bp list 3" gives 3.
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    char16_t p = prefix[i];
    if (p >= u'A' && p <= u'Z') p = char16_t(p + 32);
    if (c != p) return 0;
  }
  int n = 0;
  for (std::size_t i = prefix.size(); i < key.size(); ++i) {
    // Any non-digit gives 0, so "BP List 12a" is not a list key. The cap stops n before
    // multiplying could take it past int.
    if (key[i] < u'0' || key[i] > u'9' || n > 100000) return 0;
    n = n * 10 + (key[i] - u'0');
  }
  return n;
}

std::optional<BasePointEntry> UsableEntry(const Profile& profile, int number) {
  std::optional<std::u16string> text = profile.Find(kBasePoints, ListKey(number));
  // The same skip rule as ReadBasePointList, applied to one number.
  if (!text || text->empty() || text->front() == kSeparator) return std::nullopt;
  return ParseBasePointEntry(*text);
}

// Name and coordinates, and the phone and comment of a plain document; written with
// the cell setters so every column's rule applies.
void WriteEntryCells(Document& doc, int row, const BasePointEntry& entry, bool include_name) {
  if (include_name) {
    std::u16string name = entry.name;
    CleanName(name);
    SetPoiCell(doc, row, kColName, name);
  }
  SetCoordinateCell(doc, kColLng, entry.lng, row, true);
  SetCoordinateCell(doc, kColLat, entry.lat, row, true);
  // Other document kinds keep their phone and comment cells as they were.
  if (doc.kind == DocumentKind::Plain) {
    SetPhoneCell(doc, entry.phone, row);
    SetCommentCell(doc, entry.comment, row);
  }
}

int InsertEntryRow(Document& doc, int position, const BasePointEntry& entry) {
  std::u16string name = entry.name;
  CleanName(name);
  // The row is inserted with the cleaned name, so the remaining cells are written with
  // include_name false and the name is not set twice.
  int row = InsertPoiRow(doc, position, name, false);
  WriteEntryCells(doc, row, entry, false);
  return row;
}

}  // namespace

void ChooseBasePoint(Document& doc) {
  PoiTable& table = doc.table;
  int selected = table.FirstSelected();
  // Nothing happens unless the distance column shows and a row is selected.
  if (!doc.display.show_distance || selected < 0) return;
  // The inserted base row is already the base point.
  if (selected == 0 && doc.base_is_temporary) return;
  // Opens one journal step, so deleting the inserted row and changing the base undo together.
  doc.journal.SetState(JournalState::NewStep);
  if (doc.base_is_temporary && table.RowCount() > 0) {
    // Recorded, so that undo brings the inserted base row back with its flag.
    DeletePoiRow(doc, 0);
    doc.base_is_temporary = false;
    // Deleting row 0 shifts the rows, so the selection is read again.
    selected = table.FirstSelected();
    if (selected < 0) return;
  }
  // The old base is recorded before SetBaseRow changes it.
  RecordSetBase(doc, doc.base_row, selected);
  SetBaseRow(doc, selected, false);
  doc.view().FitAllColumns();
  doc.status_reset = true;
}

void ToggleDistanceColumn(Document& doc) {
  doc.journal.SetState(JournalState::NewStep);
  if (doc.display.show_distance && doc.base_is_temporary && doc.table.RowCount() > 0) {
    // Recorded, so that the steps before this one still find their rows on undo.
    DeletePoiRow(doc, 0);
    doc.base_is_temporary = false;
  }
  // Read after any deletion, so the step records the base the switch started from.
  const int before = doc.base_row;
  SwitchDistanceColumn(doc, !doc.display.show_distance, -1);
  RecordToggleDistance(doc, before, doc.base_row);
  doc.view().FitColumn(kColDistance);
  doc.status_reset = true;
}

void ToggleDistanceUnit(Document& doc) {
  // Only the distance column is refit, since only its texts change.
  ToggleMetricUnit(doc);
  doc.view().FitColumn(kColDistance);
}

// true selects distances between neighbouring rows; ShowBaseDistances passes false for distances
// from the base row.
void ShowAdjacentDistances(Document& doc) { SetAdjacentDistances(doc, true); }

void ShowBaseDistances(Document& doc) { SetAdjacentDistances(doc, false); }

BasePointEntry ParseBasePointEntry(std::u16string_view text) {
  BasePointEntry entry;
  std::u16string* cells[] = {&entry.name, &entry.lng, &entry.lat, &entry.phone, &entry.comment};
  // The first four fields end at the next ">", and the fifth takes the rest, separators included.
  // "a>1>2" gives name "a", lng "1", lat "2", and an empty phone and comment.
  for (int i = 0; i < 5; ++i) {
    std::size_t cut = i < 4 ? text.find(kSeparator) : std::u16string_view::npos;
    *cells[i] = std::u16string(text.substr(0, cut));
    if (cut == std::u16string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return entry;
}

// Four separators are written even when the trailing fields are empty, matching the five fields
// ParseBasePointEntry reads.
std::u16string FormatBasePointEntry(const BasePointEntry& e) {
  std::u16string out = e.name;
  for (const std::u16string* cell : {&e.lng, &e.lat, &e.phone, &e.comment}) {
    out += kSeparator;
    out += *cell;
  }
  return out;
}

std::vector<BasePointEntry> ReadBasePointList(const Profile& profile, std::vector<int>* numbers) {
  std::vector<BasePointEntry> list;
  if (numbers) numbers->clear();
  // A missing key ends the list, while an unused value is skipped and reading goes on. `numbers`
  // holds each kept entry's key number, so list indices and numbers can differ.
  for (int n = 1; n <= kMaxBasePoints; ++n) {
    std::optional<std::u16string> text = profile.Find(kBasePoints, ListKey(n));
    if (!text) break;
    if (text->empty() || text->front() == kSeparator) continue;
    list.push_back(ParseBasePointEntry(*text));
    if (numbers) numbers->push_back(n);
  }
  return list;
}

void WriteBasePointList(Profile& profile, const std::vector<BasePointEntry>& entries) {
  // Every numbered key is deleted first, so a shorter list leaves no stale entries. Other keys of
  // the section stay.
  for (const std::u16string& key : profile.Keys(kBasePoints))
    if (ListKeyNumber(key) > 0) profile.DeleteKey(kBasePoints, key);
  const int n = std::min<int>(int(entries.size()), kMaxBasePoints);
  // Entries are renumbered from 1 without gaps. Any beyond kMaxBasePoints are dropped.
  for (int i = 0; i < n; ++i) profile.WriteString(kBasePoints, ListKey(i + 1), FormatBasePointEntry(entries[i]));
}

void InsertAutoBasePoint(Document& doc, Settings& settings, Profile& profile, bool from_device) {
  if (!doc.display.show_distance) return;
  // Phonebooks and documents read from a device get no inserted row; the current base row is only
  // set again.
  if (doc.kind == DocumentKind::Phonebook || from_device) {
    SetBaseRow(doc, doc.base_row, true);
    doc.view().FitAllColumns();
    return;
  }
  doc.base_is_temporary = false;
  if (settings.option(kAutoBp)) {
    // Searches down from the remembered number to 1 and takes the first usable entry. With
    // insert_list 3, an unused entry 3 and a usable entry 2, entry 2 is inserted.
    for (int n = std::min(settings.insert_list, kMaxBasePoints); n >= 1; --n) {
      std::optional<BasePointEntry> entry = UsableEntry(profile, n);
      if (!entry) continue;
      // Flagged first: the inserted base row never marks the document modified. It
      // is part of the open, so nothing is recorded.
      doc.base_is_temporary = true;
      const JournalState state = doc.journal.state();
      // Replaying keeps the insert out of the journal; the previous state is put back right after.
      doc.journal.SetState(JournalState::Replaying);
      InsertEntryRow(doc, 0, *entry);
      doc.journal.SetState(state);
      // When a lower entry was taken, both the setting and the profile move to its number.
      if (n != settings.insert_list) {
        settings.insert_list = n;
        WriteInsertList(profile, n);
      }
      break;
    }
  }
  // Row 0 becomes the base either way: the inserted row when one was found, else the document's
  // first row.
  SetBaseRow(doc, 0, true);
  doc.view().FitAllColumns();
}

void PutBasePointInRowZero(Document& doc, const BasePointEntry& entry) {
  doc.journal.SetState(JournalState::NewStep);
  // An inserted base row already in row 0 is overwritten in place, name included, rather than a
  // second one being inserted.
  if (doc.base_is_temporary && doc.table.RowCount() > 0) {
    WriteEntryCells(doc, 0, entry, true);
  } else {
    // Flagged before the insert so that undo knows the row was the inserted base row.
    doc.base_is_temporary = true;
    InsertEntryRow(doc, 0, entry);
  }
  doc.view().ShowRow(0);
}

void UseRowZeroAsBasePoint(Document& doc) {
  if (doc.table.RowCount() == 0) return;
  // Row 0 becomes the only selected and focused row before it is made the base.
  doc.table.SelectAll(false);
  doc.table.SetSelected(0, true);
  doc.table.SetFocused(0);
  SetBaseRow(doc, 0, false);
  doc.view().FitAllColumns();
}

MyBasePointsDialogState::MyBasePointsDialogState(const Profile& profile, int insert_list) {
  entries_ = ReadBasePointList(profile, &numbers_);
  chosen_ = 0;
  // chosen_ ends at the last kept entry whose number does not exceed insert_list. Numbers 1, 2, 5
  // with insert_list 4 choose index 1; with no such entry, index 0 is chosen.
  for (int i = 0; i < int(numbers_.size()); ++i)
    if (numbers_[i] <= insert_list) chosen_ = i;
  // With an empty list the selection stays empty.
  if (!entries_.empty()) selection_ = {chosen_};
}

int MyBasePointsDialogState::InsertListOf(int entry) const {
  // Before any change an index maps to its original key number. After a change Close writes the
  // list renumbered from 1, so the number is the index plus one.
  if (!changed_ && entry >= 0 && entry < int(numbers_.size())) return numbers_[entry];
  return entry + 1;
}

std::array<int, 5> MyBasePointsDialogState::Columns(const DisplaySettings& display) const {
  // Name first, then the coordinates in the document's display order, then phone and comment.
  if (display.lng_first) return {kColName, kColLng, kColLat, kColPhone, kColComment};
  return {kColName, kColLat, kColLng, kColPhone, kColComment};
}

std::u16string MyBasePointsDialogState::CellText(int entry, int column, const DisplaySettings& display) const {
  if (entry < 0 || entry >= EntryCount()) return {};
  const BasePointEntry& e = entries_[entry];
  switch (column) {
    case kColName: return e.name;
    case kColLng:
    case kColLat: {
      const std::u16string& text = column == kColLng ? e.lng : e.lat;
      // A coordinate that is not a plain number shows empty, as does one that CheckCoordinate
      // rejects.
      if (!IsPlainNumber(text)) return {};
      Axis axis = column == kColLng ? Axis::Lng : Axis::Lat;
      return CheckCoordinate(display, axis, ParseDecimalPrefix(text), false).value_or(std::u16string());
    }
    case kColPhone: return e.phone;
    case kColComment: return e.comment;
    default: return {};
  }
}

void MyBasePointsDialogState::Select(std::vector<int> entries) {
  // Sorted, without duplicates, and clipped to valid indices. Delete relies on this ascending
  // order.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  std::erase_if(entries, [&](int i) { return i < 0 || i >= EntryCount(); });
  selection_ = std::move(entries);
}

bool MyBasePointsDialogState::CanFix() const { return selection_.size() == 1; }
bool MyBasePointsDialogState::CanMoveUp() const { return selection_.size() == 1 && selection_[0] > 0; }
bool MyBasePointsDialogState::CanMoveDown() const { return selection_.size() == 1 && selection_[0] < EntryCount() - 1; }
bool MyBasePointsDialogState::CanAdd(const Document& doc) const {
  return doc.table.SelectedCount() > 0 && EntryCount() < kMaxBasePoints;
}
bool MyBasePointsDialogState::CanDelete() const { return !selection_.empty(); }
bool MyBasePointsDialogState::CanDeleteAll() const { return !entries_.empty(); }
bool MyBasePointsDialogState::CanExportAll() const { return !entries_.empty() && !exported_; }
bool MyBasePointsDialogState::CanAccept() const { return changed_; }

void MyBasePointsDialogState::Fix(Document& doc) {
  if (!CanFix()) return;
  chosen_ = selection_[0];
  // Fix does not mark the list changed. Closing with CloseBy::Fix still writes the insert list.
  PutBasePointInRowZero(doc, entries_[chosen_]);
}

void MyBasePointsDialogState::MoveUp() {
  if (!CanMoveUp()) return;
  int i = selection_[0];
  std::swap(entries_[i], entries_[i - 1]);
  // chosen_ follows its entry through the swap.
  if (chosen_ == i) chosen_ = i - 1;
  else if (chosen_ == i - 1) chosen_ = i;
  selection_ = {i - 1};
  changed_ = true;
}

void MyBasePointsDialogState::MoveDown() {
  if (!CanMoveDown()) return;
  int i = selection_[0];
  std::swap(entries_[i], entries_[i + 1]);
  if (chosen_ == i) chosen_ = i + 1;
  else if (chosen_ == i + 1) chosen_ = i;
  selection_ = {i + 1};
  changed_ = true;
}

void MyBasePointsDialogState::Add(const Document& doc) {
  if (!CanAdd(doc)) return;
  const PoiTable& table = doc.table;
  int first = -1;
  for (int row : table.SelectedRows()) {
    // Rows missing either coordinate are skipped.
    if (table.CellEmpty(row, kColLng) || table.CellEmpty(row, kColLat)) continue;
    BasePointEntry e;
    e.name = table.GetCell(row, kColName);
    // Coordinates are converted from their display form to decimal text before they are stored.
    e.lng = DisplayToDecimal(doc.display, table.GetCell(row, kColLng));
    e.lat = DisplayToDecimal(doc.display, table.GetCell(row, kColLat));
    if (doc.kind == DocumentKind::Cameras) {
      // Speed and camera type become a readable comment.
      e.comment = std::u16string(LoadText(msg::kColumnSpeed)) + u" " + table.GetCell(row, kColPhone) + u", " +
                  table.GetCell(row, kColComment);
    } else {
      e.phone = table.GetCell(row, kColPhone);
      e.comment = table.GetCell(row, kColComment);
    }
    // An entry with the same name is replaced in place. The cap applies only to new names, so a
    // full list still accepts replacements.
    auto same = std::find_if(entries_.begin(), entries_.end(), [&](const BasePointEntry& x) { return x.name == e.name; });
    int at;
    if (same != entries_.end()) {
      at = int(same - entries_.begin());
      *same = std::move(e);
    } else if (EntryCount() < kMaxBasePoints) {
      at = EntryCount();
      entries_.push_back(std::move(e));
    } else {
      continue;
    }
    // The first entry added or replaced becomes the selection.
    if (first < 0) first = at;
    changed_ = true;
  }
  if (first >= 0) selection_ = {first};
}

void MyBasePointsDialogState::Delete() {
  if (!CanDelete()) return;
  const int first = selection_.front();
  bool chosen_gone = false;
  int below = 0;
  // Counts the selected entries before chosen_, since its index moves down by that many. If
  // chosen_ itself is deleted, index 0 becomes the chosen entry.
  for (int i : selection_) {
    if (i == chosen_) chosen_gone = true;
    else if (i < chosen_) ++below;
  }
  // Erasing from the back keeps the earlier indices valid, which needs the ascending selection
  // that Select keeps.
  for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) entries_.erase(entries_.begin() + *it);
  chosen_ = chosen_gone ? 0 : chosen_ - below;
  selection_.clear();
  // The selection moves to where the first deleted entry was, or to the new last entry.
  if (!entries_.empty()) selection_ = {std::min(first, EntryCount() - 1)};
  changed_ = true;
}

void MyBasePointsDialogState::DeleteAll() {
  if (!CanDeleteAll()) return;
  entries_.clear();
  selection_.clear();
  chosen_ = 0;
  changed_ = true;
}

void MyBasePointsDialogState::ExportAll(Document& doc) {
  if (!CanExportAll()) return;
  // All exported rows form one journal step.
  doc.journal.SetState(JournalState::NewStep);
  int first = -1;
  for (const BasePointEntry& e : entries_) {
    int row = InsertEntryRow(doc, kAppendRow, e);
    if (first < 0) first = row;
  }
  // Export can run only once per dialog.
  exported_ = true;
  RefreshDistances(doc, -1, false);
  doc.view().FitAllColumns();
  doc.view().ShowRow(first);
  MarkEdited(doc);
}

MyBasePointsDialogState::Result MyBasePointsDialogState::Close(CloseBy how, Profile& profile, Settings& settings,
                                                      DialogSize size) {
  if (how != CloseBy::Cancel) {
    // Computed before the list is written, because it depends on changed_ and the original
    // numbers.
    int insert_list = InsertListOf(chosen_);
    if (changed_) WriteBasePointList(profile, entries_);
    // The chosen entry keeps its number when entries moved, so the next automatic
    // insert takes the same point.
    if (how == CloseBy::Fix || changed_) WriteInsertList(profile, insert_list);
    settings.insert_list = insert_list;
  }
  // The dialog size is saved on every close, a cancel included.
  WriteBasePointsSize(profile, size);
  return how == CloseBy::Fix ? Result::Fixed : Result::Closed;
}

}  // namespace quill
