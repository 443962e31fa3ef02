#pragma once
// Dialog 6014 "Opciones": draws the options dialog's state and forwards input.
#include <QWidget>
#include <optional>

#include "shell/options_dialog_state.h"

namespace quill::app {

// The values OK stored, or nullopt for Cancel.
std::optional<OptionValues> RunOptionsDialog(QWidget* owner, const OptionValues& current, DocumentKind kind);

}  // namespace quill::app
