#include "formats/duplicate_check.h"

#include "core/row_operations.h"

namespace quill {

namespace {
constexpr int kDuplicateNameDialog = 6000;

std::uint64_t NameHash(std::u16string_view name) { return std::hash<std::u16string_view>{}(name); }

// Whether a row already carries the name; the same answer as FindRowByName.
bool NameExists(const Document& doc, std::u16string_view name, DuplicateCheckState& state) {
  const PoiTable& t = doc.table;
  if (t.RowCount() < state.indexed_rows) {  // rows went away: start again
    state.first_row_by_hash.clear();
    state.indexed_rows = 0;
  }
  for (; state.indexed_rows < t.RowCount(); ++state.indexed_rows)
    state.first_row_by_hash.emplace(NameHash(t.GetCell(state.indexed_rows, kColName)), state.indexed_rows);
  auto it = state.first_row_by_hash.find(NameHash(name));
  if (it == state.first_row_by_hash.end()) return false;
  if (t.GetCell(it->second, kColName) == name) return true;
  return FindRowByName(doc, name) >= 0;  // two names with one hash
}

}  // namespace

bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state) {
  if (state.answer == DuplicateAnswerState::KeepAll) return true;
  if (!NameExists(doc, name, state)) return true;
  if (state.answer != DuplicateAnswerState::DropAll) {
    Answer answer = state.prompter
                        ? state.prompter->Ask(kDuplicateNameDialog, name, Buttons::DuplicateName,
                                              MessageIcon::Question)
                        : Answer::YesToAll;
    switch (answer) {
      case Answer::Yes:  // "&Guardar"
        return true;
      case Answer::No:  // "&Eliminar"
        break;
      case Answer::NoToAll:  // "Eliminar &Todo"
        state.answer = DuplicateAnswerState::DropAll;
        break;
      default:  // "G&uardar Todo", also Esc
        state.answer = DuplicateAnswerState::KeepAll;
        return true;
    }
  }
  ++state.dropped;
  return false;
}

}  // namespace quill
