#pragma once
// Find (1029), find next (1030), replace (1031) and replace next (1032): substring
// search over the cells, marking results by selection; replacements through the
// cell rules, one undo step per command.
#include <string>

#include "core/document.h"
#include "core/progress.h"

namespace quill {

inline constexpr std::size_t kMaxSearchText = 255;

// What the dialogs set; kept for the life of the window.
struct SearchSettings {
  std::u16string find;
  std::u16string replace;
  bool match_case = false;
  bool name_only = false;    // only Nombre, else Nombre to Comentario
  bool all_matches = false;  // select (find) or replace (replace) every match
};

// Deselects every row, then searches from `start`. One match: selects and focuses
// the first matching row (wrapping to row 0 once) and returns it, -1 when none.
// With `select_all`: selects every matching row from `start` to the end and returns 0.
// An empty find text matches nothing.
int FindNext(Document& doc, const SearchSettings& s, int start, bool select_all);

// Replaces in the row `start` only, or with `all` in every row from `start` to the end
// (selecting the rows that changed), as one undo step. A cell keeps its text when the
// result would pass 255 characters, or its column's rule refuses the result: an empty
// or "|" or ">" name, a name another row has (Check Name on), a coordinate that does
// not read completely as one in the current form, a phone or camera type that would
// come out empty. Returns whether anything changed.
bool ReplaceInRows(Document& doc, const SearchSettings& s, int start, bool all);

// The commands once the dialog (where there is one) was accepted.
void FindCommand(Document& doc, const SearchSettings& s);
void FindNextCommand(Document& doc, const SearchSettings& s);
void ReplaceCommand(Document& doc, const SearchSettings& s, Progress* progress);
void ReplaceNextCommand(Document& doc, const SearchSettings& s);

}  // namespace quill
