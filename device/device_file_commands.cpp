/*
 * Runs the open-from-device and save-to-device commands through the device link, the scratch
 * folder and the host window. Opening lists the device's POI sets in a loop so that deletions and
 * refreshes return to the chooser. It then downloads the chosen set into the scratch folder, loads
 * it as .ov2 and leaves the document without a path. Saving marks rows lacking coordinates, picks
 * or writes an .ov2 file, confirms the favourites limit and any replacements, and uploads while
 * the device is broadcast as disconnected. Any nonzero code is reported at the end.
 */
#include "device/device_file_commands.h"

#include <system_error>

#include "core/poi_types.h"
#include "core/progress.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/device_names.h"
#include "formats/file_types.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

constexpr std::size_t kLongestScratchName = 200;

// A file name for the set in the scratch folder: messages about the file then name the set.
std::string ScratchNameFor(std::u16string_view name, std::string_view extension) {
  std::string file = Utf16ToUtf8(name);
  for (char& c : file) {
    if (c == '/' || c == '\0') c = '_';
  }
  // An empty, overlong or dot-only name would give no usable scratch file, so "device" is used
  // instead.
  if (file.empty() || file.size() > kLongestScratchName || file == "." || file == "..") file = "device";
  return file + "." + std::string(extension);
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

// With name translation on, a save writes the file under its device name.
std::filesystem::path SavedFile(std::u16string_view path) {
  std::filesystem::path plain(Utf16ToUtf8(path));
  std::error_code error;
  if (std::filesystem::exists(plain, error)) return plain;
  // When the plain path does not exist, the name mapped by TomTomNameToFileName is returned
  // instead.
  return std::filesystem::path(Utf16ToUtf8(TomTomNameToFileName(path)));
}

}  // namespace

DeviceFileCommands::DeviceFileCommands(Document& doc, OpenFileState& state, FileDispatch& files, Prompter& prompter,
                                       StatusSink& status, DeviceLink& link, DeviceScratch& scratch,
                                       DeviceCommandHost& host)
    : doc_(doc),
      state_(state),
      files_(files),
      prompter_(prompter),
      status_(status),
      link_(link),
      scratch_(scratch),
      host_(host) {}

void DeviceFileCommands::Report(int code) {
  // Zero means success or a cancelled step, and shows nothing.
  if (code != 0) prompter_.Ask(code, u"", Buttons::Ok, MessageIcon::Information);
}

// ---- Open from the device ----

void DeviceFileCommands::OpenFromDevice() {
  // Refusing the save prompt cancels the whole command.
  if (doc_.modified && !files_.SavePrompt()) return;
  if (!scratch_.ok()) return Report(msg::kFileSystemError);
  int code = 0;
  // Each pass re-lists the device, so a deletion or refresh shows the current sets. Any other
  // choice, such as closing the chooser, ends the loop with code 0.
  while (true) {
    host_.SetWaitCursor(true);
    status_.ShowStatusText(ShapeStatusText(LoadText(msg::kReadingDeviceListing)));
    DeviceListing listing;
    code = link_.List(DeviceMode::kPoiFiles, 0, listing);
    host_.SetWaitCursor(false);
    if (code != 0) break;
    const OpenDeviceChoice choice = host_.ChooseDeviceFile(listing, link_);
    if (choice.action == OpenDeviceChoice::Action::kOpen) {
      code = OpenDeviceSet(choice.name);
      break;
    }
    if (choice.action == OpenDeviceChoice::Action::kDelete) {
      code = DeleteDeviceSet(choice.name, listing);
      // A successful delete loops back to a new listing instead of ending the command.
      if (code != 0) break;
      continue;
    }
    if (choice.action != OpenDeviceChoice::Action::kRefresh) break;
  }
  doc_.status_reset = true;
  Report(code);
}

int DeviceFileCommands::OpenDeviceSet(const std::u16string& name) {
  status_.ShowStatusText(ShapeStatusText(LoadText(msg::kReadingDeviceFiles)));
  const std::filesystem::path file = scratch_.File(ScratchNameFor(name, "ov2"));
  host_.SetWaitCursor(true);
  int code = link_.Download(name, DeviceMode::kPoiFiles, 0, true, file, DownloadTarget::kScratchFile);
  host_.SetWaitCursor(false);
  if (code != 0) return code;
  FileType type{FileFormat::Ov2};
  const bool opened = files_.LoadOrSave(LoadMode::Open, Utf8ToUtf16(file.string()), type);
  // The scratch copy is removed before the result is checked, so neither branch leaves it behind.
  RemoveQuietly(file);
  // A failed read has shown its own message and left a new document.
  if (!opened) return 0;
  // The document has no file of its own: saving asks for one.
  state_.path.clear();
  state_.title = name;
  state_.file_type = type;
  state_.favourites_document = false;
  doc_.title_refresh = true;
  // Only a plain document that is not the favourites set looks for a picture.
  if (doc_.kind == DocumentKind::Plain && !SameDeviceName(name, LoadText(msg::kFavouritesTitle))) {
    const std::filesystem::path icon = scratch_.File("document.bmp");
    // Without its picture the document keeps the default icon.
    if (link_.Download(name, DeviceMode::kPoiFiles, 0, false, icon, DownloadTarget::kScratchFile) == 0) {
      host_.ShowDeviceDocumentIcon(icon);
    }
  }
  return 0;
}

int DeviceFileCommands::DeleteDeviceSet(const std::u16string& name, const DeviceListing& listing) {
  // Other copies are told the device is gone while the delete runs, and told it is back afterwards
  // whatever the result.
  host_.BroadcastDeviceState(false);
  const int code = host_.RunTransfer(msg::kDeletingDeviceFiles, [&] { return link_.DeletePoiSet(name, listing); });
  host_.BroadcastDeviceState(true);
  return code;
}

// ---- Save to the device ----

void DeviceFileCommands::SaveToDevice() {
  // Rows missing either coordinate are selected and shown, and the save stops with a message.
  if (SelectRowsWithoutCoordinates()) return Report(msg::kDeviceEmptyCoordinates);
  std::optional<Upload> upload = ChooseUpload();
  // A cancelled choice or a refused favourites warning ends the command without a message.
  if (!upload || !ConfirmFavouritesSize()) return;
  // Only an upload of the document's own file asks which associated files to send.
  if (!upload->temporary) {
    std::optional<AssociatedFileMask> mask = host_.ChooseFilesToSave(upload->file);
    if (!mask) return;
    upload->mask = *mask;
  }
  int code = 0;
  // A listing failure returns false with its code, which is then reported. A refused overwrite
  // leaves code 0 and shows nothing.
  if (!ConfirmReplacing(upload->mask, code)) return Report(code);
  host_.BroadcastDeviceState(false);
  // A failed write leaves code 0, so nothing more is reported, but the device state is still
  // restored below.
  if (WriteUploadFile(*upload)) {
    // The title is read after WriteUploadFile, which may have changed it to the new .ov2
    // sibling's.
    const std::u16string title = state_.title;
    code = host_.RunTransfer(msg::kSavingDeviceFiles, [&] { return link_.Upload(title, upload->file, upload->mask); });
    // A temporary file is removed after the transfer; the document's own file stays.
    if (upload->temporary) RemoveQuietly(upload->file);
  }
  host_.BroadcastDeviceState(true);
  doc_.status_reset = true;
  Report(code);
}

bool DeviceFileCommands::SelectRowsWithoutCoordinates() {
  // The whole selection and the focus are cleared first. Afterwards exactly the rows without a
  // longitude or latitude are selected, and the first of them is focused.
  PoiTable& table = doc_.table;
  table.SelectAll(false);
  table.SetFocused(-1);
  int first = -1;
  for (int row = 0; row < table.RowCount(); ++row) {
    if (!table.GetCell(row, kColLng).empty() && !table.GetCell(row, kColLat).empty()) continue;
    table.SetSelected(row, true);
    if (first < 0) first = row;
  }
  if (first >= 0) table.SetFocused(first);
  doc_.view().RedrawAll();
  if (first >= 0) doc_.view().ShowRow(first);
  return first >= 0;
}

std::optional<DeviceFileCommands::Upload> DeviceFileCommands::ChooseUpload() {
  if (!state_.path.empty()) return Upload{std::filesystem::path(Utf16ToUtf8(state_.path))};
  // An unsaved new document must be saved under a name first. Cancelling Save As, or a save that
  // leaves changes, ends the command.
  if (doc_.modified && state_.title == LoadText(msg::kUntitled)) {
    files_.SaveAs();
    if (doc_.modified || state_.path.empty()) return std::nullopt;
    return Upload{std::filesystem::path(Utf16ToUtf8(state_.path))};
  }
  if (!scratch_.ok()) {
    Report(msg::kFileSystemError);
    return std::nullopt;
  }
  // Any other document, such as one opened from the device, is written to a scratch .ov2 marked
  // temporary.
  return Upload{scratch_.File("upload.ov2"), true};
}

bool DeviceFileCommands::ConfirmFavouritesSize() {
  if (!SameDeviceName(state_.title, LoadText(msg::kFavouritesTitle))) return true;
  // A temporary base row is not counted against the device's favourites limit.
  const int rows = doc_.table.RowCount() - (doc_.base_is_temporary ? 1 : 0);
  if (rows <= kDeviceFavouritesLimit) return true;
  return prompter_.Ask(msg::kFavouritesLimit, IntToU16(kDeviceFavouritesLimit), Buttons::OkCancel,
                       MessageIcon::Question, Answer::Cancel) == Answer::Ok;
}

bool DeviceFileCommands::ConfirmReplacing(AssociatedFileMask mask, int& code) {
  host_.SetWaitCursor(true);
  DeviceListing listing;
  code = link_.List(DeviceMode::kPoiFiles, 0, listing);
  host_.SetWaitCursor(false);
  if (code != 0) return false;
  std::u16string present;
  for (std::size_t i = 0; i < kDeviceExtensions.size(); ++i) {
    // Bit i of the mask stands for kDeviceExtensions[i]. Only extensions that are both chosen and
    // already on the device under this title are listed, joined by " | ".
    if ((mask & (1u << i)) == 0 || !listing.Contains(static_cast<int>(i), state_.title)) continue;
    if (!present.empty()) present += u" | ";
    present += ToU16(kDeviceExtensions[i]);
  }
  if (present.empty()) return true;
  return prompter_.Ask(msg::kOverwriteQuestion, present, Buttons::OkCancel, MessageIcon::Question) == Answer::Ok;
}

bool DeviceFileCommands::WriteUploadFile(Upload& upload) {
  if (upload.temporary) {
    FileType ov2{FileFormat::Ov2};
    return files_.LoadOrSave(LoadMode::Save, Utf8ToUtf16(upload.file.string()), ov2);
  }
  // The device gets what the file holds: unsaved changes are saved first.
  if (doc_.modified && state_.file_type.format != FileFormat::Gpi && !files_.Save()) return false;
  if (state_.file_type.format == FileFormat::Ov2) {
    upload.file = SavedFile(state_.path);
    return true;
  }
  // Another format goes up as the .ov2 beside it, which then becomes the document.
  std::filesystem::path sibling = upload.file;
  sibling.replace_extension(".ov2");
  std::error_code error;
  // An existing sibling is overwritten only after the user agrees; refusing cancels the upload.
  if (std::filesystem::exists(sibling, error) &&
      prompter_.Ask(msg::kOverwriteQuestion, FileDispatch::DisplayName(Utf8ToUtf16(sibling.string())),
                    Buttons::OkCancel, MessageIcon::Question) != Answer::Ok) {
    return false;
  }
  const std::u16string old_path = state_.path;
  const FileType old_type = state_.file_type;
  // The type and path are switched before Save, so that Save writes the document as the .ov2
  // sibling.
  state_.file_type = FileType{FileFormat::Ov2};
  state_.path = Utf8ToUtf16(sibling.string());
  if (!files_.Save()) {
    // The document stays the file it was.
    state_.path = old_path;
    state_.file_type = old_type;
    return false;
  }
  // On success the title follows the new path.
  state_.title = TitleOf(state_.path);
  upload.file = SavedFile(state_.path);
  return true;
}

}  // namespace quill
