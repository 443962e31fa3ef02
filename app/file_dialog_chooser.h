#pragma once
// The file dialog that open, save, import and export ask for a path: the entries of
// the file-type list, the folder and name to start from, and the busy counter raised
// while it is open.
#include "core/busy.h"
#include "formats/file_dispatch.h"

class QWidget;

namespace quill::app {

class FileDialogChooser : public FileChooser {
 public:
  FileDialogChooser(QWidget* parent, BusyCounter* busy) : parent_(parent), busy_(busy) {}

  std::optional<FileDialogAnswer> Choose(const FileDialogSetup& setup) override;

 private:
  QWidget* parent_;
  BusyCounter* busy_;
};

}  // namespace quill::app
