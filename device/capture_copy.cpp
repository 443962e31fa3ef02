/*
 * Copies each listed capture from the device into a chosen folder. Each capture is downloaded into
 * the same scratch file, read back, converted when requested, and written over its target. Names
 * that give no target path are skipped. An existing target is asked about once, unless an earlier
 * YesToAll or NoToAll answer already settles it. A download error stops with its code, a read or
 * write failure stops with the save-failed message, and Esc or Cancel return the count so far
 * without the final message.
 */
#include "device/capture_copy.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "core/file_replacement.h"
#include "core/progress.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/capture_names.h"

namespace quill {

namespace {

constexpr int kOverwriteDialog = 6005;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read that fails partway gives nullopt rather than partial bytes.
  if (in.bad()) return std::nullopt;
  return bytes;
}

enum class Overwrite { kAsk, kAll, kNone };

}  // namespace

CaptureCopyResult CopyCaptures(DeviceLink& link, int device_kind, const std::vector<CaptureItem>& captures,
                               const CaptureCopyRequest& request, const std::filesystem::path& scratch_file,
                               Prompter& prompter, StatusSink& status) {
  CaptureCopyResult result;
  const bool convert = CaptureNeedsConversion(request.conversion, device_kind);
  // Without conversion the file keeps the device's own capture format.
  const int format = convert ? request.conversion.format : DeviceCaptureFormat(device_kind);
  // Timestamp suffixes are added only for the screendump device kind.
  const bool timestamp = request.timestamp && device_kind == kDeviceKindScreendump;
  Overwrite overwrite = Overwrite::kAsk;
  for (const CaptureItem& capture : captures) {
    if (status.PumpMessages(true)) return result;
    const auto target = CaptureTargetPath(request.folder, capture.name,
                                          timestamp ? CaptureTimestampSuffix(capture.date) : u"",
                                          CaptureFormatAt(format).extension);
    // a name that would leave the folder or name no file is not taken from the device
    if (!target) continue;
    const std::u16string target_text = TextFromPath(*target);
    status.ShowStatusText(ShapeStatusText(FormatMessage(msg::kConvertingFilesProgress, {result.copied, target_text})));

    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(*target, error))) {
      if (overwrite == Overwrite::kNone) continue;
      if (overwrite == Overwrite::kAsk) {
        const Answer answer = prompter.Ask(kOverwriteDialog, target_text, Buttons::YesNoAllCancel, MessageIcon::Question);
        // Cancel returns what was copied so far without setting the count message.
        if (answer == Answer::Cancel) return result;
        if (answer == Answer::NoToAll) overwrite = Overwrite::kNone;
        if (answer == Answer::YesToAll) overwrite = Overwrite::kAll;
        if (answer == Answer::No || answer == Answer::NoToAll) continue;
      }
    }

    // A nonzero download code ends the run with that code as the message.
    if (const int code = link.Download(capture.name, DeviceMode::kCaptures, device_kind, false, scratch_file)) {
      result.message_id = code;
      return result;
    }
    std::optional<std::string> bytes = ReadWholeFile(scratch_file);
    // The scratch file is removed whether or not it could be read.
    std::filesystem::remove(scratch_file, error);
    if (bytes && convert) bytes = ConvertCapture(*bytes, device_kind, request.conversion);
    // A directory at the target path counts as a write failure rather than being replaced.
    if (!bytes || std::filesystem::is_directory(*target, error) || !ReplaceFileContent(*target, *bytes)) {
      result.message_id = msg::kSaveFailed;
      result.message_arg = target_text;
      return result;
    }
    ++result.copied;
  }
  result.message_id = msg::kConvertedCount;
  result.message_arg = IntToU16(result.copied);
  return result;
}

}  // namespace quill
