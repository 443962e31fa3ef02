#pragma once
// Dialogs 6008 "Buscar POIs" and 6009 "Reemplazar POIs" over the window's search settings.
#include <QWidget>

#include "editing/find_replace.h"

namespace quill::app {

// Shows the settings as last used; on "Aceptar" stores them and returns true.
bool RunSearchDialog(QWidget* owner, SearchSettings& settings, bool replace);

}  // namespace quill::app
