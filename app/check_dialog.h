#pragma once
// Dialog 6010 "Comprobar POIs": which checks to run and the near distance.
#include <QWidget>

#include "core/platform.h"
#include "shell/check_dialog_state.h"

namespace quill::app {

// True on "Aceptar" (the state's choices are then complete); the prompter shows a
// refused distance while the dialog stays open.
bool RunCheckDialog(QWidget* owner, Prompter& prompter, CheckDialogState& state);

}  // namespace quill::app
