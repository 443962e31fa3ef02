#pragma once
// The in-place cell editor as a state machine: the widget shows a text box or a
// drop-down list over the cell, forwards typing, the chosen item and the keys, and
// draws what this state says. Each committed cell is one undo step.
#include <string>
#include <string_view>
#include <vector>

#include "core/default_row_name.h"
#include "core/document.h"
#include "core/platform.h"
#include "core/progress.h"

namespace quill {

enum class EditorKind { TextBox, DropDown };

// What the editor of a cell looks like.
struct EditorLayout {
  EditorKind kind = EditorKind::TextBox;
  std::vector<std::u16string> items;  // drop-down only
  int default_item = -1;              // drop-down only
  std::size_t limit = 0;              // text box only
  int prompt_id = 0;                  // status prompt
};
EditorLayout EditorLayoutFor(DocumentKind kind, int column);

// The status prompt of a cell, with the Tab hint after it.
std::u16string EditorStatusPrompt(DocumentKind kind, int column);

// Whether a typed character reaches a text box of `column`. Backspace and the
// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z characters reach the coordinate and phone boxes.
// Pasted text is not filtered: the commit checks it.
bool TypingFilterPasses(int column, char16_t ch);

// The item a drop-down opens on: the first whose start equals the cell's text
// (ignoring case), else the default item.
int MatchDropDownItem(const std::vector<std::u16string>& items, std::u16string_view cell_text,
                      int default_item);

// The column Tab (or Shift+Tab with `backward`) moves to, in screen order, wrapping,
// skipping Distancia, Lng and Lat in a phonebook, and Comentario with compact records.
int NextEditColumn(const Document& doc, int column, bool backward);

// Whether a double click on a cell of `column` opens the editor.
bool CellOpensOnDoubleClick(const Document& doc, int column);

enum class EditResult {
  Closed,   // committed (or nothing to store) and closed
  Refused,  // a message was shown; still open on the same cell
  Moved,    // committed and open on the next cell (Tab)
};

class CellEditSession {
 public:
  CellEditSession(Document& doc, Prompter& prompter, Clock& clock, Progress* progress = nullptr);

  // Opens on CurrentColumn of `row` (Distancia means Nombre). False for no such row.
  bool BeginEdit(int row);
  // Edit (1019): the first selected row.
  bool EditSelected();

  // Input from the widget: the whole text of the box (cut to its limit), or the item
  // chosen in the list.
  void SetText(std::u16string_view text);
  void SelectItem(int index);

  EditResult Commit();                  // Enter
  EditResult CommitAndMove(bool backward);  // Tab, Shift+Tab
  void Abandon();                       // Esc

  bool is_open() const { return open_; }
  int row() const { return row_; }
  int column() const { return column_; }
  const EditorLayout& layout() const { return layout_; }
  const std::u16string& text() const { return text_; }
  int selected_item() const { return selected_item_; }
  // The widget selects its whole text when this is set, and then clears it.
  bool select_all_pending() const { return select_all_; }
  void ClearSelectAllPending() { select_all_ = false; }
  // Set when input reached the editor, cleared when a commit was refused.
  bool commit_succeeded() const { return commit_succeeded_; }
  // True while a refusal or the duplicate-name question is on screen; a commit
  // asked for meanwhile (the editor losing focus to the box) is refused at once.
  bool showing_message() const { return showing_message_; }

 private:
  enum class Check { Accepted, AcceptedDuplicate, Refused };
  // `text` is cleaned; `typed` is as typed, for the checks that cleaning would blur.
  Check Validate(std::u16string& text, std::u16string_view typed);
  bool Refuse(int message_id);
  void Store(const std::u16string& text);
  void Close();

  Document& doc_;
  Prompter& prompter_;
  Clock& clock_;
  Progress* progress_;

  bool open_ = false;
  int row_ = -1;
  int column_ = 0;
  EditorLayout layout_;
  std::u16string text_;
  int selected_item_ = -1;
  bool select_all_ = false;
  bool commit_succeeded_ = false;
  bool showing_message_ = false;
  bool last_commit_duplicate_ = false;
};

}  // namespace quill
