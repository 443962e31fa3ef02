#pragma once
// The record of the last 64 commands, so each can be undone and redone. A command's
// changes form one step: a chain of nodes, most recent change first.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/poi_table.h"

namespace quill {

enum class JournalState : int { NewStep = 0, Recording = 1, PendingInsert = 4, Replaying = 5 };

enum class UndoKind : int {
  SetText = 2,
  InsertRow = 3,
  DeleteRow = 4,
  MoveUp = 5,
  MoveDown = 6,
  SortRows = 7,
  SetBase = 8,
  ToggleDistance = 9,
};

struct UndoNode {
  UndoNode() = default;
  // Frees the rest of the chain without recursion (a step may hold a million nodes).
  ~UndoNode();
  UndoNode(const UndoNode&) = delete;
  UndoNode& operator=(const UndoNode&) = delete;

  UndoKind kind = UndoKind::SetText;
  // The row the change concerns (SortRows: the row count; SetBase: the previous
  // base row; ToggleDistance: the base row before the command).
  int row = 0;
  // Modified as it was before the change (SetBase and ToggleDistance: the new base row).
  int modified_or_new_base = 0;
  int base_flag = 0;  // 0, 1 or 2
  // SetText: the column and the saved text (nullopt for an empty cell).
  int column = 0;
  std::optional<std::u16string> saved_text;
  // InsertRow / DeleteRow: the row's saved cells (an InsertRow's are empty until
  // its first undo takes the row out); InsertRow also the BaseRow at insert.
  RowCells saved_row;
  int base_row_at_insert = -1;
  // SortRows: column, direction, and per old index the RowId of the row there; once
  // the sort is done each entry is replaced by that row's new index.
  int sort_column = 0;
  bool sort_ascending = true;
  std::vector<std::int64_t> sort_map;
  std::unique_ptr<UndoNode> next;
};

class UndoJournal {
 public:
  static constexpr int kSlots = 64;

  UndoJournal();
  ~UndoJournal();
  UndoJournal(UndoJournal&&) noexcept;
  UndoJournal& operator=(UndoJournal&&) noexcept;

  JournalState state() const { return state_; }
  void SetState(JournalState s) { state_ = s; }
  int current_index() const { return current_; }

  bool CanUndo() const;
  bool CanRedo() const;

  // Frees every step; index -1; nothing parked. The state is left as it is.
  void Clear();
  // Forgets the parked insert (a new row abandoned before its name was committed).
  void DiscardParkedInsert();
  bool HasParkedInsert() const { return parked_ != nullptr; }

  // Opens a step or joins the current one and returns the new node, or nullptr when
  // a parked insert became the new step (no node wanted) or the state is Replaying.
  // The caller fills the node's extra fields. `modified` and `base_flag` are the
  // document's values.
  UndoNode* RecordChange(UndoKind kind, int row, bool modified, int base_flag);

  // The head (most recent change) of the current step, or nullptr.
  UndoNode* CurrentHead();
  // Marks every recorded step as made on a modified document, so that no state
  // the journal can return to counts as saved after a save.
  void MarkAllModified();

  // Number of nodes in slot i's chain (0 when empty).
  std::size_t StepSize(int i) const;

  // Access for Undo/Redo (core/undo_redo.h).
  std::unique_ptr<UndoNode>& Slot(int i) { return slots_[i]; }
  void SetCurrentIndex(int i) { current_ = i; }

 private:
  std::array<std::unique_ptr<UndoNode>, kSlots> slots_;
  int current_ = -1;
  JournalState state_ = JournalState::NewStep;
  std::unique_ptr<UndoNode> parked_;

  void FreeTail(int from);
};

}  // namespace quill
