#pragma once
// The duplicate-name check that every reader runs on each new name while Check Name
// is on: keep or drop, asked once per name unless a "for all" answer was given.
#include <cstdint>
#include <string_view>
#include <unordered_set>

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

  // Names of the table's rows by a 128-bit fingerprint, so a load of a million rows
  // neither scans the table for every record nor keeps a second copy of every name.
  // The index holds no row positions, so rows inserted anywhere keep it right as long
  // as the inserter tells it (NoteInsertedName); rows appended without a word are
  // picked up from the end of the table.
  struct Fingerprint {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  struct FingerprintHash {
    std::size_t operator()(const Fingerprint& f) const { return static_cast<std::size_t>(f.a); }
  };
  std::unordered_set<Fingerprint, FingerprintHash> names;
  int indexed_rows = 0;

  void Reset() {
    answer = DuplicateAnswerState::Ask;
    dropped = 0;
    names.clear();
    indexed_rows = 0;
  }
};

// The fingerprint the index keeps of a name.
DuplicateCheckState::Fingerprint NameFingerprint(std::u16string_view name);

// True to keep a row named `name` that a reader is about to append, false to drop
// it (counted in state.dropped). Rows the same load appended already count.
bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state);

// Tells the index that a row named `name` was just inserted, at any position.
void NoteInsertedName(const Document& doc, std::u16string_view name, DuplicateCheckState& state);

}  // namespace quill
