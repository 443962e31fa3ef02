#include "formats/duplicate_check.h"

#include "core/row_operations.h"

namespace quill {

namespace {
constexpr int kDuplicateNameDialog = 6000;

// Brings the index up to the rows appended since it last looked.
void CatchUp(const Document& doc, DuplicateCheckState& state) {
  const PoiTable& t = doc.table;
  if (t.RowCount() < state.indexed_rows) {  // rows went away: start again
    state.names.clear();
    state.indexed_rows = 0;
  }
  if (state.names.empty()) state.names.reserve(static_cast<std::size_t>(t.RowCount()) * 2);  // no rehash while loading
  std::u16string name;
  for (; state.indexed_rows < t.RowCount(); ++state.indexed_rows) {
    t.ReadCell(state.indexed_rows, kColName, name);
    state.names.insert(NameFingerprint(name));
  }
}

}  // namespace

DuplicateCheckState::Fingerprint NameFingerprint(std::u16string_view name) {
  std::uint64_t fnv = 1469598103934665603ull;  // FNV-1a, independent of the standard hash
  for (char16_t c : name) fnv = (fnv ^ c) * 1099511628211ull;
  return {std::hash<std::u16string_view>{}(name), fnv};
}

bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state) {
  if (state.answer == DuplicateAnswerState::KeepAll) return true;
  CatchUp(doc, state);
  if (!state.names.count(NameFingerprint(name))) return true;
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

void NoteInsertedName(const Document& doc, std::u16string_view name, DuplicateCheckState& state) {
  if (state.indexed_rows != doc.table.RowCount() - 1) {  // not in step: index again when next asked
    state.names.clear();
    state.indexed_rows = 0;
    return;
  }
  state.names.insert(NameFingerprint(name));
  ++state.indexed_rows;
}

}  // namespace quill
