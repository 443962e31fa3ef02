/*
 * Converts every matching file in one folder to a single target format, each loaded into a hidden
 * Document and written through the normal readers and writers in Open and Save mode. ConvertFolder
 * lists and sorts the folder's entries. For each file it checks the extension, settles the
 * overwrite question for an existing target, reads the source and writes the target through
 * SafeFileWriter. Any listing, read or write error ends the run at once with that error's message.
 * Esc or Cancel end it with the count converted so far.
 */
#include "device/batch_conversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "core/document.h"
#include "core/progress.h"
#include "core/string_table.h"
#include "core/text.h"
#include "formats/file_codecs.h"
#include "formats/file_types.h"
#include "formats/format_registry.h"
#include "formats/output_file.h"

namespace quill {

namespace {

constexpr int kStatusStart = msg::kConvertingFiles;               // "Convertir ficheros..."
constexpr int kStatusConverting = msg::kConvertingFilesProgress;  // count, source name, Esc hint
constexpr int kMsgConverted = msg::kConvertedCount;               // "Convertidos %d ficheros"
constexpr int kMsgListingError = msg::kBadDiskStructure;
constexpr int kOverwriteDialog = 6005;

// Every written format but .ov2 (the other direction), in each of its encodings.
std::vector<BatchTarget> MakeTargets() {
  // Each FormatRow gives one target per encoding index with a nonzero text id, and that index is
  // cast to the TextEncoding.
  std::vector<BatchTarget> targets;
  for (const FormatRow& row : FormatRows()) {
    for (std::size_t e = 0; e < row.batch_text_ids.size(); ++e) {
      if (row.batch_text_ids[e] == 0) continue;
      const FileType type{row.format, static_cast<TextEncoding>(e), row.has_encodings};
      targets.push_back({row.batch_text_ids[e], row.extension, type});
    }
  }
  return targets;
}

namespace fs = std::filesystem;

// Reads a whole file. 0, 14217, 14218 or 14216.
void ClearReadOnly(const fs::path& path) {
  // Adds owner write permission to a file that lacks it, keeping its other mode bits. A file that
  // stat cannot read is left alone.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
    ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

enum class Overwrite { Ask, All, None };

}  // namespace

std::span<const BatchTarget> BatchTargets() {
  // Built on the first call and kept for the program's life, so the returned span stays valid.
  static const std::vector<BatchTarget> targets = MakeTargets();
  return targets;
}

std::optional<FileType> BatchSourceType(std::u16string_view file_name) {
  std::u16string_view ext = ExtensionOf(file_name);
  // The target name replaces the last three characters, so only three-letter
  // extensions are sources.
  if (ext.size() != 3 || EqualsNoCase(ext, u"ov2")) return std::nullopt;
  const FileType type = TypeFromExtension(file_name);
  // Tab text is taken only from .txt, so other extensions that map to that type are skipped.
  if (type.format == FileFormat::TabText && !EqualsNoCase(ext, u"txt")) return std::nullopt;
  return type;
}

BatchResult ConvertFolder(const BatchRequest& request, const DisplaySettings& display,
                          const FileOptions& options, Prompter& prompter, StatusSink& status) {
  BatchResult result;
  // The converted-count message always shows result.converted and ignores arg. Every other message
  // shows arg.
  auto finish = [&](BatchEnd end, int message_id, std::u16string_view arg, MessageIcon icon) {
    result.end = end;
    result.message_id = message_id;
    if (message_id == kMsgConverted) {
      prompter.Ask(kMsgConverted, IntToU16(result.converted), Buttons::Ok, MessageIcon::Information);
    } else {
      prompter.Ask(message_id, arg, Buttons::Ok, icon);
    }
    return result;
  };

  status.ShowStatusText(ShapeStatusText(LoadText(kStatusStart)));
  fs::path folder(Utf16ToUtf8(request.folder));
  std::vector<fs::path> entries;
  {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A listing error, at the start or while iterating, fails the run before any file is
    // converted.
    if (ec) return finish(BatchEnd::Failed, kMsgListingError, request.folder, MessageIcon::Warning);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      entries.push_back(it->path());
    }
    if (ec) return finish(BatchEnd::Failed, kMsgListingError, request.folder, MessageIcon::Warning);
  }
  // A stable order, as a sorted folder listing gives.
  std::sort(entries.begin(), entries.end());

  // An out-of-range target_index is clamped into 0..13.
  const BatchTarget& target_format = BatchTargets()[std::clamp(request.target_index, 0, kBatchTargetCount - 1)];
  std::u16string_view target_ext = request.to_ov2 ? std::u16string_view(u"ov2") : target_format.extension;
  // Converting to .ov2 ignores target_index.
  const FileType save_type = request.to_ov2 ? FileType{FileFormat::Ov2} : target_format.save_type;

  // The run reads and writes decimal degrees and keeps every duplicate.
  DisplaySettings run_display = display;
  run_display.dms_format = false;
  run_display.check_name = false;
  Progress quiet(&status);
  quiet.SetQuiet(true);
  Overwrite overwrite = Overwrite::Ask;

  for (const fs::path& source : entries) {
    // Esc stops the run with the count so far.
    if (status.PumpMessages(true)) return finish(BatchEnd::Stopped, kMsgConverted, {}, MessageIcon::Information);
    std::u16string name = Utf8ToUtf16(source.filename().string());
    // Names starting with a dot are skipped.
    if (name.empty() || name.front() == u'.') continue;
    std::error_code ec;
    // A failed directory check counts as not a directory.
    if (fs::is_directory(source, ec)) continue;
    FileType read_type{FileFormat::Ov2};
    if (request.to_ov2) {
      const std::optional<FileType> source_type = BatchSourceType(name);
      if (!source_type) continue;
      read_type = *source_type;
    } else if (!EqualsNoCase(ExtensionOf(name), u"ov2")) {
      continue;
    }

    std::u16string source_path = Utf8ToUtf16(source.string());
    // The last three characters were checked to be the extension, so they are swapped for the
    // target's; for example, a.kml becomes a.ov2.
    std::u16string target_path = source_path.substr(0, source_path.size() - 3) + std::u16string(target_ext);
    fs::path target(Utf16ToUtf8(target_path));
    // symlink_status makes even a dangling link count as an existing target.
    if (fs::exists(fs::symlink_status(target, ec))) {
      if (overwrite == Overwrite::None) continue;
      if (overwrite == Overwrite::Ask) {
        switch (prompter.Ask(kOverwriteDialog, target_path, Buttons::YesNoAllCancel, MessageIcon::Question)) {
          case Answer::Yes: break;
          case Answer::YesToAll: overwrite = Overwrite::All; break;
          // NoToAll skips this file and every later existing target without asking again.
          case Answer::NoToAll: overwrite = Overwrite::None; continue;
          case Answer::No: continue;
          // Cancel, or any answer not handled above, ends the run.
          default: return finish(BatchEnd::Cancelled, kMsgConverted, {}, MessageIcon::Information);
        }
      }
      ClearReadOnly(target);
    }

    status.ShowStatusText(ShapeStatusText(FormatMessage(kStatusConverting, {result.converted, name})));
    FileBytes buffer;
    if (int error = ReadFileBytes(source, buffer)) return finish(BatchEnd::Failed, error, name, MessageIcon::Warning);
    std::size_t size = buffer.size();

    Document hidden;
    hidden.display = run_display;
    // In Replaying state, RecordChange records nothing for the hidden document while it loads.
    hidden.journal.SetState(JournalState::Replaying);
    TerminateReadBuffer(buffer, read_type.format);
    DuplicateCheckState keep_all;
    // KeepAll answers the duplicate check in advance, so no duplicate question interrupts the run.
    keep_all.answer = DuplicateAnswerState::KeepAll;
    FileReadRequest read;
    read.mode = LoadMode::Open;
    read.type = read_type;
    read.duplicates = &keep_all;
    read.progress = &quiet;
    if (int error = ReadFileOfType(hidden, buffer, size, read))
      return finish(BatchEnd::Failed, error, name, MessageIcon::Warning);
    // The source bytes are released before the target is written.
    buffer = {};
    // A source without rows gives no file.
    if (hidden.table.RowCount() == 0) continue;

    SafeFileWriter out(target);
    if (int error = out.Create()) return finish(BatchEnd::Failed, error, target_path, MessageIcon::Warning);
    FileWriteRequest write;
    write.mode = LoadMode::Save;
    write.type = save_type;
    write.progress = &quiet;
    write.options = options;
    int error = WriteFileOfType(hidden, out, write);
    // Commit runs only after a clean write, and a failure names only the target's file name.
    if (!error) error = out.Commit();
    if (error) return finish(BatchEnd::Failed, error, FileNameOf(target_path), MessageIcon::Warning);
    ++result.converted;
  }
  return finish(BatchEnd::Finished, kMsgConverted, {}, MessageIcon::Information);
}

}  // namespace quill
