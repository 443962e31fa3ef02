#pragma once
// The duplicate-name check that every reader runs on each new name while Check Name
// is on: keep or drop, asked once per name unless a "for all" answer was given.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "core/document.h"
#include "core/platform.h"

namespace quill {

enum class DuplicateAnswerState { Ask, KeepAll, DropAll };

// One load's answers and the rows it dropped. A load starts with Ask and 0.
struct DuplicateCheckState {
  DuplicateAnswerState answer = DuplicateAnswerState::Ask;
  int dropped = 0;
  // Who is asked (dialog 6000); nullptr keeps every duplicate without asking.
  Prompter* prompter = nullptr;

  // Names of the rows seen so far, by hash, so a load of a million rows does not
  // scan the whole table for every record. Rows are only appended during a load.
  std::unordered_map<std::uint64_t, int> first_row_by_hash;
  int indexed_rows = 0;

  void Reset() {
    answer = DuplicateAnswerState::Ask;
    dropped = 0;
    first_row_by_hash.clear();
    indexed_rows = 0;
  }
};

// True to keep a row named `name` that a reader is about to append, false to drop
// it (counted in state.dropped). Rows the same load appended already count.
bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state);

}  // namespace quill
