#include "formats/duplicate_check.h"

#include "core/row_operations.h"

namespace quill {

namespace {
constexpr int kDuplicateNameDialog = 6000;
}

bool CheckDuplicateName(const Document& doc, std::u16string_view name, DuplicateCheckState& state) {
  if (state.answer == DuplicateAnswerState::KeepAll) return true;
  if (FindRowByName(doc, name) < 0) return true;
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
