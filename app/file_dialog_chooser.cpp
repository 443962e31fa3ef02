/*
 * Turns a FileDialogSetup into a non-native Qt file dialog and turns its result into a
 * FileDialogAnswer. Filter entries are numbered from 1 in both directions.
 */
#include "app/file_dialog_chooser.h"

#include <QDir>
#include <QFileDialog>

#include "app/device_name_preview.h"
#include "app/qt_text.h"
#include "formats/file_types.h"

namespace quill::app {

std::optional<FileDialogAnswer> FileDialogChooser::Choose(const FileDialogSetup& setup) {
  QFileDialog dialog(parent_, Text(setup.title_id));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  const bool save = setup.mode == LoadMode::Save || setup.mode == LoadMode::Export;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(setup.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.confirm_overwrite);
  QStringList filters;
  for (const FileFilter& f : setup.filters) filters << Q(FilterLabel(f));
  dialog.setNameFilters(filters);
  // preselected_entry counts from 1, so entry 2 selects filters[1]. A value of 0, or one past the
  // end of the list, leaves Qt's default filter.
  if (setup.preselected_entry >= 1 && setup.preselected_entry <= filters.size()) {
    dialog.selectNameFilter(filters[setup.preselected_entry - 1]);
  }
  dialog.setDirectory(setup.folder.empty() ? QDir::homePath() : Q(setup.folder));
  dialog.selectFile(Q(setup.file_name));
  AddDeviceNamePreview(dialog);
  // The busy counter is raised only while the dialog runs and drops again when Choose returns.
  BusyScope busy(*busy_);
  const int result = dialog.exec();
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  // indexOf gives -1 for a filter that is not in the list, which would make entry 0, so the next
  // line raises it to 1.
  answer.entry = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.entry < 1) answer.entry = 1;
  // Only the first selected file is returned, with native separators.
  answer.path = U(QDir::toNativeSeparators(dialog.selectedFiles().first()));
  return answer;
}

}  // namespace quill::app
