#pragma once
// Dialog 6012 "Mi POI Base": the personal list of base points.
#include <QString>
#include <QWidget>

#include "core/document.h"
#include "core/settings.h"

namespace quill::app {

// Returns true when an entry was fixed into row 0 (the caller makes it the base point).
bool RunMyBasePointsDialog(QWidget* owner, Document& doc, Settings& settings, const QString& settings_path);

}  // namespace quill::app
