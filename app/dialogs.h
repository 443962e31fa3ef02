#pragma once
// The editing dialogs: combine column data (6006) and delete column data (6007).
// Each draws the logic's dialog state and runs its command on "Aceptar".
#include <QWidget>

class QDialog;
class QDialogButtonBox;

#include "core/document.h"
#include "core/progress.h"

namespace quill::app {

// The "Aceptar" (named "ok") and "Cancelar" row a dialog ends with.
QDialogButtonBox* OkCancel(QDialog* dialog);

// Both return true when "Aceptar" ran the command.
bool RunCombineColumnsDialog(QWidget* owner, Document& doc, Progress* progress);
bool RunDeleteColumnDataDialog(QWidget* owner, Document& doc, Progress* progress);

}  // namespace quill::app
