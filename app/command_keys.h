#pragma once
// The accelerators of the main window (table 500), by command number.
#include <QKeySequence>
#include <QList>

namespace quill::app {

// The keys of a command; empty when it has none.
QList<QKeySequence> CommandKeys(int command);

}  // namespace quill::app
