/*
 * Drives every file operation of the editor: the commands (new, open, save, save as, import,
 * export, recent files, drops, start-up and the automatic save) settle on a path and a type, then
 * pass through LoadOrSave. LoadOrSave marks the document busy and routes to Load for reads or
 * Store for writes. Load reads the whole file into a buffer and resets or extends the document
 * inside one EditStep, then restores selection, base point and the modified flag. Store maps an
 * OV2 name to its device name and hands off to WriteTarget, which asks about read-only files and
 * writes through a SafeFileWriter committed only after a complete write. The document, the
 * open-file state (path, title, type, recent list, autosave flag) and the options are shared
 * references; the prompter and the chooser may be absent and are checked at each use.
 */
#include "formats/file_dispatch.h"

#include <sys/stat.h>

#include <filesystem>
#include <new>

#include "core/edit_step.h"
#include "core/distances.h"
#include "core/string_table.h"
#include "core/text.h"
#include "core/undo_redo.h"
#include "formats/file_codecs.h"
#include "formats/format_registry.h"
#include "formats/output_file.h"
#include "formats/tomtom_code.h"

namespace quill {

namespace {

// Message ids from the string table; the nonzero codes that reads, writes and Create return are
// message ids too, and are passed straight to Show.
constexpr int kUntitled = msg::kUntitled;
constexpr int kMsgDuplicatesDropped = msg::kDuplicatesDropped;
constexpr int kMsgNamesChanged = msg::kNamesCharactersReplaced;
constexpr int kFileAtLine = msg::kFileAtLine;
constexpr int kMsgSaveCurrent = msg::kSaveCurrentFile;
constexpr int kMsgCannotSave = msg::kSaveFailed;
constexpr int kMsgOutOfMemory = msg::kFileOutOfMemory;

constexpr int kMsgReadOnly = msg::kReadOnlyRetry;
constexpr int kMsgDropCurrent = msg::kDropCurrentFile;
constexpr int kMsgOneFileOnly = msg::kOneFileOnly;
constexpr int kMsgUnsupportedType = msg::kUnsupportedExtension;

// A read or a write that runs out of memory stops with a message instead of taking
// the window down; what was read so far stays, as after any other read error.
int ReadWithinMemory(Document& doc, FileBytes& buffer, std::size_t size, FileReadRequest& ctx) {
  try {
    return ReadFileOfType(doc, buffer, size, ctx);
  } catch (const std::bad_alloc&) {
    return kMsgOutOfMemory;
  }
}

// Like the read: running out of memory becomes a message id, so WriteTarget skips Commit and the
// target is not replaced by a partial write.
int WriteWithinMemory(Document& doc, OutputFile& out, FileWriteRequest& ctx) {
  try {
    return WriteFileOfType(doc, out, ctx);
  } catch (const std::bad_alloc&) {
    return kMsgOutOfMemory;
  }
}

// std::filesystem and the POSIX calls below take the UTF-8 form of the UTF-16 path.
std::filesystem::path NativePath(std::u16string_view path) { return std::filesystem::path(Utf16ToUtf8(path)); }

// True only for an existing regular file with no write bit for owner, group or others; a missing
// file or a directory counts as writable, so a new file is created without asking.
bool IsReadOnlyFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Masking with 07777 keeps the permission bits and drops the file-type bits of st_mode; owner
// write is added to them. False when stat or chmod fails.
bool ClearReadOnly(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace

// Makes row 0 the base point; a window may override this to insert its chosen point first.
void FileDispatchEvents::InsertAutoBasePoint(Document& doc) { SetBaseRow(doc, 0, true); }

// An out-of-range setting falls back to ten minutes: 0 or 120 give 10, while 1 and 99 stay as set.
int AutosaveIntervalMinutes(const FileOptions& options) {
  return options.backup_interval >= 1 && options.backup_interval <= 99 ? options.backup_interval : 10;
}

// Order matters: more than one path is TooMany even onto the map panel, while a single file
// dropped onto the shown map panel is left to the panel.
DropAction DecideDrop(std::span<const std::u16string> paths, bool onto_shown_map_panel) {
  if (paths.empty()) return DropAction::Ignore;
  if (paths.size() > 1) return DropAction::TooMany;
  if (onto_shown_map_panel) return DropAction::Ignore;
  return IsOpenableExtension(paths[0]) ? DropAction::Open : DropAction::Unsupported;
}

FileDispatch::FileDispatch(Document& doc, OpenFileState& state, const FileOptions& options, FilePlatform platform)
    : doc_(doc), state_(state), options_(options), platform_(platform) {
  if (!platform_.events) platform_.events = &default_events_;
  if (!platform_.status) platform_.status = &NullStatusSink();
  if (state_.title.empty() && state_.path.empty()) state_.title = std::u16string(LoadText(kUntitled));
}

std::u16string FileDispatch::DisplayName(std::u16string_view path) {
  return FileNameToTomTomName(FileNameOf(path));
}

// Without a prompter, messages are dropped silently.
void FileDispatch::Show(int message_id, std::u16string_view arg, MessageIcon icon) {
  if (platform_.prompter) platform_.prompter->Ask(message_id, arg, Buttons::Ok, icon);
}

bool FileDispatch::LoadOrSave(LoadMode mode, std::u16string_view path, FileType& type) {
  // Reads and writes let the window paint: nothing else may start meanwhile.
  BusyScope busy(doc_.busy);
  state_.mode = mode;
  platform_.events->SetWaitCursor(true);
  bool ok = false;
  try {
    // Open and Import read; Save and Export write.
    ok = mode == LoadMode::Open || mode == LoadMode::Import ? Load(mode, path, type) : Store(mode, path, type);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the read or the write themselves (they report it as a
    // value); the document is as the last finished step left it.
    Show(kMsgOutOfMemory, DisplayName(path), MessageIcon::Warning);
  }
  // The cursor and the title refresh run whether the operation failed or not.
  platform_.events->SetWaitCursor(false);
  doc_.title_refresh = true;
  return ok;
}

bool FileDispatch::Load(LoadMode mode, std::u16string_view path, FileType& type) {
  // Only an Open replaces the document, so only it closes the check results, and before reading.
  if (mode == LoadMode::Open) platform_.events->CloseCheckResults();
  Progress progress(platform_.status);
  progress.SetOperation(mode, type.format == FileFormat::Favourites);
  // During the automatic save, progress is quiet.
  progress.SetQuiet(state_.autosave_running);

  FileBytes buffer;
  // A nonzero result is a message id; the document is left untouched then.
  int error = ReadFileBytes(NativePath(path), buffer);
  std::size_t size = buffer.size();
  // Kept so an import that added no rows does not mark the document edited.
  int rows_before = doc_.table.RowCount();
  int dropped = 0;
  std::size_t error_line = 0;
  if (!error) {
    // One EditStep spans the reset and the read.
    EditStep step(doc_, EditStep::Journal::Keep);
    if (mode == LoadMode::Import) {
      // Clearing selection and focus means FirstSelected afterwards finds only rows that the read
      // selected.
      if (doc_.table.RowCount() > 0) {
        doc_.table.SelectAll(false);
        doc_.table.SetFocused(-1);
      }
    } else {
      // An Open starts from an empty document; the journal stays in Replaying state until the read
      // ends.
      ResetDocument(doc_);
      doc_.journal.SetState(JournalState::Replaying);
      doc_.view().ShowRow(0);
    }
    // An import is one step of the journal, so one undo takes it back.
    if (mode == LoadMode::Import) doc_.journal.SetState(JournalState::NewStep);
    // Duplicate counts start at zero for each load; the prompter lets the check ask questions
    // during the read.
    duplicates_.Reset();
    duplicates_.prompter = platform_.prompter;

    // `size` was taken before this, so the reader still gets the file's own length.
    TerminateReadBuffer(buffer, type.format);
    FileReadRequest ctx;
    ctx.mode = mode;
    ctx.type = type;
    ctx.duplicates = &duplicates_;
    ctx.progress = &progress;
    ctx.include_home = state_.favourites_include_home;
    error = ReadWithinMemory(doc_, buffer, size, ctx);
    error_line = ctx.error_line;
    if (mode == LoadMode::Open) {
      doc_.journal.SetState(JournalState::NewStep);
      // Only an Open takes back the type the reader settled on, such as a text encoding; an import
      // leaves the caller's type as passed.
      type = ctx.type;
    }
    dropped = duplicates_.dropped;

    if (!error) {
      progress.ShowProgress(1, 1);
      // An import or a phonebook keeps the current base row; an opened POI file first loses any
      // temporary mark, then gets the automatic base point.
      if (doc_.display.show_distance) {
        if (mode == LoadMode::Import || doc_.kind == DocumentKind::Phonebook) {
          SetBaseRow(doc_, doc_.base_row, true);
        } else {
          doc_.base_is_temporary = false;
          platform_.events->InsertAutoBasePoint(doc_);
        }
      }
      doc_.view().FitAllColumns();
      if (dropped > 0 && platform_.prompter)
        platform_.prompter->Ask(kMsgDuplicatesDropped, IntToU16(dropped), Buttons::Ok,
                                MessageIcon::Information);
    }
  }
  // The file bytes are released before any message is shown.
  buffer = {};
  if (error) {
    std::u16string where = DisplayName(path);
    if (error_line > 0) where = FormatMessage(kFileAtLine, {where, static_cast<long long>(error_line)});
    Show(error, where, MessageIcon::Warning);
  }
  // The timer restarts after every open, even a failed one.
  if (mode == LoadMode::Open && options_.backup_file) platform_.events->RestartAutosaveTimer();
  progress.EndProgress();

  // An import keeps whatever rows were read before an error; the first selected row is scrolled
  // into view.
  if (mode == LoadMode::Import) {
    int first = doc_.table.FirstSelected();
    if (first >= 0) doc_.view().ShowRow(first);
    if (doc_.table.RowCount() != rows_before) MarkEdited(doc_);
    return error == 0;
  }
  if (error) {
    // A failed open leaves an empty untitled document rather than part of a file.
    ResetToNewDocument();
    return false;
  }
  if (doc_.kind == DocumentKind::Phonebook) {
    // A phonebook has no distances; hiding the column must leave nothing to undo.
    if (doc_.display.show_distance) {
      // The column is switched off before the journal is cleared, so the switch leaves no undo
      // entry.
      SwitchDistanceColumn(doc_, false, -1);
      doc_.display.show_distance = false;
    }
    doc_.journal.Clear();
  }
  if (doc_.table.RowCount() > 0) {
    doc_.table.SetSelected(0, true);
    doc_.table.SetFocused(0);
  }
  // With duplicates dropped, the document differs from the file, so it starts out modified.
  doc_.modified = dropped > 0;
  doc_.status_reset = true;
  platform_.events->DocumentReplaced();
  return true;
}

// Returns 0 on success, -1 when the read-only question was declined (nothing to show), else the
// message id of the failure.
int FileDispatch::WriteTarget(LoadMode mode, const std::u16string& target, FileType type) {
  std::filesystem::path native = NativePath(target);
  // The read-only question comes before anything is written.
  if (IsReadOnlyFile(native)) {
    // Without a prompter the answer is Cancel, so a read-only file is never made writable unasked.
    Answer answer = platform_.prompter ? platform_.prompter->Ask(kMsgReadOnly, DisplayName(target),
                                                                 Buttons::OkCancel, MessageIcon::Warning, Answer::Cancel)
                                       : Answer::Cancel;
    if (answer != Answer::Ok) return -1;
    if (!ClearReadOnly(native)) return kMsgCannotSave;
  }
  SafeFileWriter out(native);
  if (int error = out.Create()) return error;

  Progress progress(platform_.status);
  progress.SetOperation(mode, type.format == FileFormat::Favourites);
  progress.SetQuiet(state_.autosave_running);
  FileWriteRequest ctx;
  ctx.mode = mode;
  ctx.type = type;
  ctx.progress = &progress;
  // The options are copied into the request for the writer.
  ctx.options = options_;
  std::size_t names_changed = 0;
  ctx.names_changed = &names_changed;
  int error = WriteWithinMemory(doc_, out, ctx);
  // Only a complete write replaces the file.
  if (!error) error = out.Commit();
  if (!error) progress.ShowProgress(1, 1);
  progress.EndProgress();
  // Once per save, so a file of many such names asks for one click.
  if (!error && names_changed > 0 && platform_.prompter)
    platform_.prompter->Ask(kMsgNamesChanged, IntToU16(static_cast<long long>(names_changed)), Buttons::Ok,
                            MessageIcon::Information);
  return error;
}

bool FileDispatch::Store(LoadMode mode, std::u16string_view path, FileType type) {
  std::u16string target(path);
  std::u16string untranslated;
  // With name translation, an OV2 is written under the name TomTomNameToFileName gives; the path
  // as typed is remembered only when it differs.
  if (type.format == FileFormat::Ov2 && options_.translate_name) {
    std::u16string translated = TomTomNameToFileName(path);
    if (translated != target) {
      untranslated = target;
      target = translated;
    }
  }
  int error = WriteTarget(mode, target, type);
  // The -1 of a declined read-only question is not shown.
  if (error > 0) Show(error, DisplayName(target), MessageIcon::Warning);
  if (error == 0 && !untranslated.empty()) {
    // The file now lives under its device name; the plain name would be a stale copy.
    std::filesystem::path old = NativePath(untranslated);
    std::error_code ec;
    if (std::filesystem::is_regular_file(old, ec)) {
      ClearReadOnly(old);
      // A failed removal is ignored through the error code; the save itself has succeeded.
      std::filesystem::remove(old, ec);
    }
  }
  // The timer restarts after a failed save too.
  if (options_.backup_file) platform_.events->RestartAutosaveTimer();
  // The write's "...100%" gives way to "Listo" at the next tick.
  doc_.status_reset = true;
  if (error != 0) return false;
  // Only Save clears the modified flag; an Export leaves the document as it was.
  if (mode == LoadMode::Save) {
    doc_.modified = false;
    NoteDocumentSaved(doc_);
  }
  return true;
}

// Leaves an empty, unmodified, untitled OV2 document with no path.
void FileDispatch::ResetToNewDocument() {
  ResetDocument(doc_);
  doc_.journal.SetState(JournalState::NewStep);
  state_.path.clear();
  state_.title = std::u16string(LoadText(kUntitled));
  state_.file_type = FileType{FileFormat::Ov2};
  state_.favourites_document = false;
  doc_.modified = false;
  doc_.title_refresh = true;
  doc_.status_reset = true;
  platform_.events->DocumentReplaced();
}

bool FileDispatch::NewDocument() {
  // A declined or failed save prompt keeps the current document.
  if (doc_.modified && !SavePrompt()) return false;
  platform_.events->CloseCheckResults();
  ResetToNewDocument();
  return true;
}

FileDialogSetup FileDispatch::DialogSetup(LoadMode mode) const {
  FileDialogSetup setup;
  setup.mode = mode;
  setup.title_id = FileDialogTitleId(mode);
  setup.file_name = state_.title;
  setup.folder = FolderOf(state_.path);
  setup.filters = FiltersFor(mode);
  setup.preselected_entry = PreselectedEntry(mode, state_.file_type);
  // Open and Import need an existing file; Save As and Export confirm overwriting one.
  setup.must_exist = !UsesSaveList(mode);
  setup.confirm_overwrite = UsesSaveList(mode);
  return setup;
}

void FileDispatch::AddRecent(std::u16string_view path) {
  if (options_.recent_file) state_.recent.Add(path);
}

// The path used may differ from the one typed, as when a .gpi name is saved as .ov2.
bool FileDispatch::RunDialogAnswer(LoadMode mode, const FileDialogAnswer& answer) {
  FileChoice choice = TypeFromDialog(mode, answer.entry, answer.path);
  FileType type = choice.type;
  if (!LoadOrSave(mode, choice.path, type)) return false;
  AddRecent(choice.path);
  // An import, an export, or a saved phonebook keeps the document's path and title; exporting to
  // x.kml leaves the document named as before.
  bool takes_identity =
      mode == LoadMode::Open || (mode == LoadMode::Save && doc_.kind != DocumentKind::Phonebook);
  if (takes_identity) {
    state_.path = choice.path;
    state_.title = TitleOf(choice.path);
    state_.file_type = type;
    state_.favourites_document = false;
    doc_.title_refresh = true;
  }
  return true;
}

bool FileDispatch::FileDialog(LoadMode mode) {
  if (!platform_.chooser) return false;
  std::optional<FileDialogAnswer> answer = platform_.chooser->Choose(DialogSetup(mode));
  if (!answer) return false;
  return RunDialogAnswer(mode, *answer);
}

bool FileDispatch::OpenPath(std::u16string_view path) {
  if (doc_.modified && !SavePrompt()) return false;
  std::u16string own(path);
  // The identity is set before reading; a read that reports an error resets it to untitled in
  // Load.
  state_.path = own;
  state_.title = TitleOf(own);
  state_.file_type = TypeFromExtension(own);
  state_.favourites_document = false;
  FileType type = state_.file_type;
  if (!LoadOrSave(LoadMode::Open, own, type)) return false;
  // The stored type becomes what the reader found, such as the encoding of a text file.
  state_.file_type = type;
  AddRecent(own);
  return true;
}

bool FileDispatch::OpenRecent(int n) {
  // Entry 1 is entries()[0]; the path is copied because OpenPath adds to this same list.
  if (n < 1 || n > state_.recent.size()) return false;
  std::u16string path = state_.recent.entries()[n - 1];
  return OpenPath(path);
}

bool FileDispatch::OpenAtStartup(std::u16string_view command_line_path, bool open_last) {
  std::error_code ec;
  // The error code makes a path that cannot be checked count as missing instead of throwing.
  if (!command_line_path.empty() && std::filesystem::exists(NativePath(command_line_path), ec))
    return OpenPath(command_line_path);
  if (!open_last || state_.recent.size() == 0) return false;
  std::filesystem::path last = NativePath(state_.recent.entries()[0]);
  // The last file is opened only when it still exists and is not a folder.
  if (!std::filesystem::exists(last, ec) || std::filesystem::is_directory(last, ec)) return false;
  return OpenRecent(1);
}

void FileDispatch::DropFiles(std::span<const std::u16string> paths, bool onto_shown_map_panel) {
  switch (DecideDrop(paths, onto_shown_map_panel)) {
    case DropAction::Ignore:
      break;
    case DropAction::TooMany:
      Show(kMsgOneFileOnly, {}, MessageIcon::Information);
      break;
    case DropAction::Unsupported:
      Show(kMsgUnsupportedType, FileNameOf(paths[0]), MessageIcon::Information);
      break;
    case DropAction::Open:
      OpenPath(paths[0]);
      break;
  }
}

bool FileDispatch::SavePrompt() {
  // With no prompter the answer is to stay, so nothing is lost unasked.
  if (!platform_.prompter) return false;
  std::u16string name = FileNameToTomTomName(state_.title);
  int rows = doc_.table.RowCount();
  // An empty document, or one holding only the temporary base-point row, asks only whether to drop
  // it.
  if (rows == 0 || (rows == 1 && doc_.base_is_temporary)) {
    return platform_.prompter->Ask(kMsgDropCurrent, name, Buttons::OkCancel, MessageIcon::Question, Answer::Cancel) ==
           Answer::Ok;
  }
  switch (platform_.prompter->Ask(kMsgSaveCurrent, name, Buttons::YesNoCancel, MessageIcon::Question)) {
    case Answer::Yes:
      // Proceeds only when the save cleared the modified flag, so a cancelled Save As keeps the
      // user on the document.
      Save();
      return !doc_.modified;
    case Answer::No:
      return true;
    default:
      return false;
  }
}

bool FileDispatch::Open() {
  if (doc_.modified && !SavePrompt()) return false;
  return FileDialog(LoadMode::Open);
}

bool FileDispatch::Save(bool autosave) {
  // A direct save needs a path and a writer for the format.
  if (!state_.path.empty() && RowOf(state_.file_type.format).write != nullptr) {
    FileType type = state_.file_type;
    return LoadOrSave(LoadMode::Save, state_.path, type);
  }
  // An untitled document, or one of a format never written (Garmin, KMZ), needs a
  // new name; the automatic save never asks.
  if (autosave) return false;
  return SaveAs();
}

// The public Save passes the autosave flag, so a save started while the automatic save runs never
// opens a dialog.
bool FileDispatch::Save() { return Save(state_.autosave_running); }
bool FileDispatch::SaveAs() { return FileDialog(LoadMode::Save); }
bool FileDispatch::Import() { return FileDialog(LoadMode::Import); }
bool FileDispatch::Export() { return FileDialog(LoadMode::Export); }

bool FileDispatch::AutosaveTick() {
  // Never in the middle of a command: a save or an import pumps messages, and its
  // timer may fire meanwhile.
  if (doc_.busy.busy()) return false;
  // Also skipped while already running, when nothing changed, or when the table is empty.
  if (state_.autosave_running || !doc_.modified || doc_.table.RowCount() == 0) return false;
  // The flag is set around the save, so progress stays quiet and Save never falls back to Save As.
  state_.autosave_running = true;
  bool saved = Save(true);
  state_.autosave_running = false;
  return saved;
}

}  // namespace quill
