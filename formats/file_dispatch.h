#pragma once
// The one road by which files become documents and documents become files: open,
// save, import and export, the file dialogs' decisions, the save prompt, recent
// files, the read-only retry and the automatic save. Every question goes through the
// Prompter and every file dialog through the FileChooser, so tests script both.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/platform.h"
#include "core/progress.h"
#include "formats/duplicate_check.h"
#include "formats/file_types.h"
#include "formats/open_file_state.h"

namespace quill {

// What a file dialog is opened with.
struct FileDialogSetup {
  LoadMode mode = LoadMode::Open;
  int title_id = 0;              // "Abrir", "Guardar Como", "Importar", "Exportar"
  std::u16string file_name;      // the document's title
  std::u16string folder;         // the document's folder; empty: the default folder
  std::span<const FileFilter> filters;
  int preselected_entry = 1;     // from 1
  bool must_exist = false;       // Open and Import
  bool confirm_overwrite = false;  // Save As and Export
};

struct FileDialogAnswer {
  int entry = 1;  // the filter entry chosen, from 1
  std::u16string path;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // nullopt when the dialog was cancelled.
  virtual std::optional<FileDialogAnswer> Choose(const FileDialogSetup& setup) = 0;
};

// What the main window does around file operations. Every call has an empty default.
class FileDispatchEvents {
 public:
  virtual ~FileDispatchEvents() = default;
  virtual void SetWaitCursor(bool on) {}
  // The Check POIs results window closes when the document is replaced.
  virtual void CloseCheckResults() {}
  // Backup File: the automatic save's timer starts over after an open or a save.
  virtual void RestartAutosaveTimer() {}
  // New or opened: column titles and alignment follow the document's kind; the
  // map panel, when shown, shows the selection's markers.
  virtual void DocumentReplaced() {}
  // After a file of POIs (not a phonebook) was opened with the distance column
  // shown: with Auto BP the chosen base point goes in as a temporary row 0
  // (InsertAutoBasePoint of the base points); row 0 becomes the base point.
  virtual void InsertAutoBasePoint(Document& doc);
};

struct FilePlatform {
  Prompter* prompter = nullptr;
  FileChooser* chooser = nullptr;
  StatusSink* status = nullptr;
  FileDispatchEvents* events = nullptr;
};

// How the automatic save's timer runs: minutes between saves (1 to 99, else 10).
int AutosaveIntervalMinutes(const FileOptions& options);

// What a drop of files onto the window does.
enum class DropAction { Ignore, Open, TooMany, Unsupported };
DropAction DecideDrop(std::span<const std::u16string> paths, bool onto_shown_map_panel);

class FileDispatch {
 public:
  FileDispatch(Document& doc, OpenFileState& state, const FileOptions& options, FilePlatform platform);

  // One file operation on `path` as `type`. Reading may change the type (text
  // encodings, a phonebook behind .txt). True on success; failures have been shown.
  bool LoadOrSave(LoadMode mode, std::u16string_view path, FileType& type);

  // Shows the dialog of the mode and runs the operation it asks for.
  bool FileDialog(LoadMode mode);
  // The setup FileDialog uses (the GUI needs nothing else to draw the dialog).
  FileDialogSetup DialogSetup(LoadMode mode) const;
  // Runs what a dialog's answer asks for: the type decision, the operation, the
  // recent-files list and the document's identity.
  bool RunDialogAnswer(LoadMode mode, const FileDialogAnswer& answer);

  // Recent files, drag and drop, command line.
  bool OpenPath(std::u16string_view path);
  // Drops: several files, an unsupported type, or an open.
  void DropFiles(std::span<const std::u16string> paths, bool onto_shown_map_panel);

  // True to proceed (saved or dropped), false to stay.
  bool SavePrompt();

  // Commands.
  bool NewDocument();  // 1000
  bool Open();         // 1001
  bool Save();         // 1005
  bool SaveAs();       // 1006
  bool Import();       // 1008
  bool Export();       // 1009
  // Recent-files entry n (from 1).
  bool OpenRecent(int n);
  // At start-up: the file named on the command line when it exists; otherwise, with
  // Open Last, the first recent file when it exists and is not a folder.
  bool OpenAtStartup(std::u16string_view command_line_path, bool open_last);

  // The automatic save's timer fired. True when a save ran.
  bool AutosaveTick();

  // The name a message shows for a file: its file name with TomTom escapes decoded.
  static std::u16string DisplayName(std::u16string_view path);

  const DuplicateCheckState& duplicates() const { return duplicates_; }

 private:
  bool Load(LoadMode mode, std::u16string_view path, FileType& type);
  bool Store(LoadMode mode, std::u16string_view path, FileType type);
  int WriteTarget(LoadMode mode, const std::u16string& target, FileType type);
  void ResetToNewDocument();
  void Show(int message_id, std::u16string_view arg, MessageIcon icon);
  bool Save(bool autosave);
  void AddRecent(std::u16string_view path);

  Document& doc_;
  OpenFileState& state_;
  const FileOptions& options_;
  FilePlatform platform_;
  FileDispatchEvents default_events_;
  DuplicateCheckState duplicates_;
};

}  // namespace quill
