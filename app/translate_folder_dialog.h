#pragma once
// The folder browser of "Transladar Nombres": the direction of the renaming on the
// buttons' line.
#include "app/folder_browser.h"
#include "device/name_translation_folder.h"

class QRadioButton;

namespace quill::app {

class TranslateFolderDialog : public FolderBrowser {
  Q_OBJECT

 public:
  TranslateFolderDialog(QWidget* parent, const QString& folder, NameDirection direction);

  NameDirection Direction() const;
  QRadioButton* from_tomtom_button() const { return from_tomtom_; }
  QRadioButton* from_windows_button() const { return from_windows_; }

 private:
  QRadioButton* from_tomtom_ = nullptr;
  QRadioButton* from_windows_ = nullptr;
};

}  // namespace quill::app
