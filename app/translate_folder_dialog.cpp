/*
 * Adds a direction choice to the folder browser: a label and two radio buttons go on its
 * extra-controls line, the one matching `direction` starts checked, and Direction() reads the
 * choice back once the dialog is done.
 */
#include "app/translate_folder_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "shell/command_table.h"

namespace quill::app {

// From device names ("Código de TomTom") the escapes are written; from file names they are read.
TranslateFolderDialog::TranslateFolderDialog(QWidget* parent, const QString& folder, NameDirection direction)
    : FolderBrowser(parent, Text(msg::kTranslateFolderTitle), Text(msg::kTranslateFolderPrompt),
                    QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kTranslateNames)))) {
  setObjectName(QStringLiteral("translateFolderDialog"));
  ExtraControls()->addWidget(new QLabel(Text(msg::kTranslateFrom), this));
  from_tomtom_ = new QRadioButton(Text(msg::kTomTomCode), this);
  from_tomtom_->setObjectName(QStringLiteral("fromTomTomCode"));
  from_windows_ = new QRadioButton(Text(msg::kWindowsCode), this);
  from_windows_->setObjectName(QStringLiteral("fromWindowsCode"));
  // Both buttons go on one line and so share one parent widget; as auto-exclusive radio buttons,
  // only one can be checked.
  ExtraControls()->addWidget(from_tomtom_);
  ExtraControls()->addWidget(from_windows_);
  (direction == NameDirection::kToEscapedNames ? from_tomtom_ : from_windows_)->setChecked(true);
  SetFolder(folder);
}

NameDirection TranslateFolderDialog::Direction() const {
  // Only the first button is read. Were neither checked, the answer would be kToReadableNames, but
  // the constructor always checks one.
  return from_tomtom_->isChecked() ? NameDirection::kToEscapedNames : NameDirection::kToReadableNames;
}

}  // namespace quill::app
