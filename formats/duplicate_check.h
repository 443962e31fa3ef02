#pragma once
// The duplicate-name check that every reader runs on each new name while Check Name
// is on: keep or drop, asked once per name unless a "for all" answer was given.
#include <string_view>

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

  void Reset() {
    answer = DuplicateAnswerState::Ask;
    dropped = 0;
  }
};

// True to keep a row named `name` that a reader is about to append, false to drop
// it (counted in state.dropped). Rows the same load appended already count.
bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state);

}  // namespace quill
