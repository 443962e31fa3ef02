/*
 * Searches cell texts from Nombre through Comentario, or Nombre alone, and marks each hit by
 * selecting and focusing its row. FindNext walks the rows once with wraparound, or selects every
 * match to the end. ReplaceInRows wraps its edits in one EditStep and sends each matching cell
 * through a Replacer, which applies that column's storing rule. The commands start from a cleared
 * selection and scroll to the row found or first selected. A replacement that touches more than
 * names resets or refreshes the base row's distances.
 */
#include "editing/find_replace.h"

#include <optional>
#include <unordered_map>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "editing/command_common.h"
#include "editing/text_matcher.h"
#include "formats/duplicate_check.h"

namespace quill {

namespace {

// Columns from kColName up to the returned one are searched in index order, so name_only narrows
// the range to the name column.
int LastSearchedColumn(const SearchSettings& s) { return s.name_only ? kColName : kColComment; }

// A row matches when any one of its searched cells contains the find text.
bool RowMatches(const PoiTable& t, const TextMatcher& matcher, int row, int last_column) {
  for (int c = kColName; c <= last_column; ++c)
    if (matcher.Matches(t.StoredCell(row, c))) return true;
  return false;
}

void Mark(PoiTable& t, int row) {
  t.SetSelected(row, true);
  t.SetFocused(row);
}

// Every occurrence replaced, left to right; nullopt when the text would pass the limit.
std::optional<std::u16string> Replaced(std::u16string_view text, const TextMatcher& matcher,
                                       std::u16string_view replacement) {
  std::u16string out;
  std::size_t at = 0;
  // Each search resumes after the previous hit, so hits never overlap: replacing "aa" with "b" in
  // "aaaa" finds 0, then 2, giving "bb".
  for (std::size_t hit; (hit = matcher.Find(text, at)) != std::u16string_view::npos; at = hit + matcher.size()) {
    out.append(text.substr(at, hit - at));
    out.append(replacement);
    // Checking inside the loop gives up as soon as the result passes the limit, before the rest of
    // the text is scanned.
    if (out.size() > kMaxCellRead) return std::nullopt;
  }
  out.append(text.substr(at));
  if (out.size() > kMaxCellRead) return std::nullopt;
  return out;
}

// A coordinate text taken only when all of it reads as one of that axis in the form
// the table shows: the display text to store, or nullopt.
std::optional<std::u16string> CoordinateReplacement(const DisplaySettings& s, std::u16string_view text, int column) {
  // Callers pass only kColLng or kColLat; any other column is read as latitude.
  const Axis axis = column == kColLng ? Axis::Lng : Axis::Lat;
  std::optional<std::u16string> shown = ParseCoordinateInput(s, text, axis);
  // A failed parse and any DMS result are returned as they are; only the decimal form gets the
  // extra check below.
  if (!shown || s.dms_format) return shown;
  const std::u16string number = StripCompassLetter(CleanedText(text));
  std::size_t consumed = 0;
  ParseDecimalPrefix(number, &consumed);
  // Characters left after the decimal number refuse the whole text, even though
  // ParseCoordinateInput produced a display text.
  if (consumed != number.size()) return std::nullopt;
  return shown;
}

// One command's replacements, with the names the table holds counted once for the
// Check Name rule.
class Replacer {
 public:
  // The matcher is built once from the find text and the case flag and serves every row of the
  // command.
  Replacer(Document& doc, const SearchSettings& s) : doc_(doc), s_(s), matcher_(s.find, s.match_case) {}

  // Edits to the temporary base row refresh the title but leave Modified alone, since that row is
  // not part of the document.
  bool ReplaceInRow(int row) {
    bool changed = false;
    for (int c = kColName; c <= LastSearchedColumn(s_); ++c) changed |= ReplaceInCell(row, c);
    if (changed) {
      if (!IsTemporaryBaseRow(doc_, row)) doc_.modified = true;
      doc_.title_refresh = true;
    }
    return changed;
  }
  bool empty() const { return matcher_.empty(); }

 private:
  bool ReplaceInCell(int row, int column) {
    // The stored cell is tested first, so a non-matching cell is never read into old_.
    if (!matcher_.Matches(doc_.table.StoredCell(row, column))) return false;
    doc_.table.ReadCell(row, column, old_);
    // old_ is cut to kMaxCellRead, and every later comparison with old_ is made against this cut
    // text.
    if (old_.size() > kMaxCellRead) old_.resize(kMaxCellRead);
    std::optional<std::u16string> text = Replaced(old_, matcher_, s_.replace);
    if (!text) return false;
    CleanText(*text);
    // A replacement that comes out the same after cleaning stores nothing and does not count as a
    // change.
    if (*text == old_) return false;
    switch (column) {
      case kColName: return StoreName(row, *text);
      case kColLng:
      case kColLat: return StoreCoordinate(row, column, *text);
      case kColPhone:
        // The kind's rule writes into rule_ the text to store, and StoreByRule stores that text
        // rather than the raw replacement.
        PhoneCellText(doc_.kind, *text, rule_);
        return StoreByRule(row, column, *text);
      default:
        // Compact records never take a replacement in the comment column.
        if (doc_.compact_records) return false;
        CommentCellText(doc_.kind, *text, rule_);
        return StoreByRule(row, column, *text);
    }
  }

  bool StoreName(int row, const std::u16string& name) {
    if (name.empty() || name.find_first_of(u">|") != std::u16string::npos) return false;
    if (doc_.display.check_name) {
      // Names are counted once per Replacer, lazily, and the counts are kept current as names
      // change. With rows "a1" and "b1", turning "a1" into "b1" is refused because "b1" is already
      // counted.
      CountNames();
      const DuplicateCheckState::Fingerprint taken = NameFingerprint(name);
      auto it = name_counts_.find(taken);
      if (it != name_counts_.end() && it->second > 0) return false;
      // The old name's count drops, so a later row in the same command may take that name:
      // renaming "a1" to "c1" frees "a1".
      if (auto freed = name_counts_.find(NameFingerprint(old_)); freed != name_counts_.end()) --freed->second;
      // A name not yet in the table is added with 0 and then counted as 1 below.
      if (it == name_counts_.end()) it = name_counts_.emplace(taken, 0).first;
      ++it->second;
    }
    SetPoiCell(doc_, row, kColName, name);
    return true;
  }

  bool StoreCoordinate(int row, int column, const std::u16string& text) {
    std::optional<std::u16string> shown = CoordinateReplacement(doc_.display, text, column);
    // The display text can equal the old cell even when the raw replacement differed; that counts
    // as no change.
    if (!shown || *shown == old_) return false;
    SetPoiCell(doc_, row, column, *shown);
    return true;
  }

  // A phone, camera speed or type the rule would empty stays as it was.
  bool StoreByRule(int row, int column, const std::u16string& text) {
    // An empty result from a non-empty text is refused. An empty replacement that yields an empty
    // rule text may still clear the cell, unless the cell is already that text.
    if ((rule_.empty() && !text.empty()) || rule_ == old_) return false;
    SetPoiCell(doc_, row, column, rule_);
    return true;
  }

  void CountNames() {
    if (names_counted_) return;
    names_counted_ = true;
    // Twice the row count leaves room for the new names that StoreName adds.
    name_counts_.reserve(static_cast<std::size_t>(doc_.table.RowCount()) * 2);
    std::u16string name;
    for (int r = 0; r < doc_.table.RowCount(); ++r) {
      doc_.table.ReadCell(r, kColName, name);
      ++name_counts_[NameFingerprint(name)];
    }
  }

  Document& doc_;
  const SearchSettings& s_;
  TextMatcher matcher_;
  std::u16string old_, rule_;
  bool names_counted_ = false;
  std::unordered_map<DuplicateCheckState::Fingerprint, int, DuplicateCheckState::FingerprintHash> name_counts_;
};

// Focus -1 leaves no focused row.
void ClearSelection(PoiTable& t) {
  t.SelectAll(false);
  t.SetFocused(-1);
}

int NextStart(const PoiTable& t) {
  const int first = t.FirstSelected();
  // The search starts after the first selected row and wraps past the last: with 5 rows and row 4
  // selected it starts at 0. Callers must ensure RowCount is non-zero.
  return first < 0 ? 0 : (first + 1) % t.RowCount();
}

}  // namespace

int FindNext(Document& doc, const SearchSettings& s, int start, bool select_all) {
  PoiTable& t = doc.table;
  ClearSelection(t);
  // In select_all mode the return is 0 whether or not anything matched; the selection shows the
  // result.
  const int not_found = select_all ? 0 : -1;
  const int n = t.RowCount();
  const TextMatcher matcher(s.find, s.match_case);
  // The selection is already cleared, even on this early return.
  if (start < 0 || start >= n || matcher.empty()) return not_found;
  const int last_column = LastSearchedColumn(s);
  if (select_all) {
    for (int row = start; row < n; ++row)
      if (RowMatches(t, matcher, row, last_column)) Mark(t, row);
    return 0;
  }
  int row = start;
  do {
    if (RowMatches(t, matcher, row, last_column)) {
      Mark(t, row);
      return row;
    }
    // Each row is visited once: with 4 rows and start 2 the order is 2, 3, 0, 1.
    row = row + 1 == n ? 0 : row + 1;
  } while (row != start);
  return -1;
}

bool ReplaceInRows(Document& doc, const SearchSettings& s, int start, bool all) {
  PoiTable& t = doc.table;
  Replacer replacer(doc, s);
  // Returning here comes before the EditStep, so a bad start or an empty find text adds no undo
  // step and leaves the selection as it was.
  if (start < 0 || start >= t.RowCount() || replacer.empty()) return false;
  EditStep step(doc);
  ClearSelection(t);
  // A single-row replace leaves the row unselected; ReplaceNextCommand then selects the next match
  // itself.
  if (!all) return replacer.ReplaceInRow(start);
  bool changed = false;
  for (int row = start; row < t.RowCount(); ++row) {
    if (!replacer.ReplaceInRow(row)) continue;
    changed = true;
    Mark(t, row);
  }
  return changed;
}

void FindCommand(Document& doc, const SearchSettings& s) {
  FindNext(doc, s, 0, s.all_matches);
  if (doc.table.FirstSelected() >= 0) doc.view().ShowRow(doc.table.FirstSelected());
}

void FindNextCommand(Document& doc, const SearchSettings& s) {
  if (doc.table.RowCount() == 0) return;
  const int found = FindNext(doc, s, NextStart(doc.table), false);
  if (found >= 0) doc.view().ShowRow(found);
}

void ReplaceCommand(Document& doc, const SearchSettings& s, Progress* progress) {
  if (!s.all_matches) {
    FindNextCommand(doc, s);
    return;
  }
  ShowCommandStatus(progress, msg::kReplacingText);
  const bool changed = ReplaceInRows(doc, s, 0, true);
  // A replacement beyond names may change coordinates, so a set base row is handed to SetBaseRow
  // with -1; a name-only replacement keeps it.
  if (changed && !s.name_only && doc.base_row >= 0) SetBaseRow(doc, -1, true);
  if (doc.table.FirstSelected() >= 0) doc.view().ShowRow(doc.table.FirstSelected());
  doc.status_reset = true;
}

void ReplaceNextCommand(Document& doc, const SearchSettings& s) {
  PoiTable& t = doc.table;
  const int selected = t.FirstSelected();
  if (selected < 0) {
    FindNextCommand(doc, s);
    return;
  }
  // Replacement happens only when a search starting at the selected row finds that same row, so
  // the row still matches. Afterwards the base row is set again when it was the row changed;
  // otherwise only that row's distances are refreshed.
  if (FindNext(doc, s, selected, false) == selected && ReplaceInRows(doc, s, selected, false) && !s.name_only &&
      doc.base_row >= 0) {
    if (selected == doc.base_row)
      SetBaseRow(doc, selected, false);
    else
      RefreshRowDistance(doc, selected);
  }
  // RowCount is non-zero here because a row was selected, so the modulo is well defined.
  const int found = FindNext(doc, s, (selected + 1) % t.RowCount(), false);
  if (found >= 0) doc.view().ShowRow(found);
}

}  // namespace quill
