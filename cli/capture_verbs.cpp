// quillmap-cli device copy-captures: the capture dialog's copy without the dialog.
#include "cli/capture_verbs.h"

#include <charconv>
#include <cstdio>

#include "cli/device_verbs.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "device/capture_session.h"
#include "device/device_scratch.h"

namespace quill {

namespace {

// Scans the capture format table for an exact, case-sensitive match of the extension, so "jpg" can
// match while "JPG" gives nullopt; the index found is what the conversion request carries as its
// format.
std::optional<int> FormatIndex(std::string_view name) {
  for (int i = 0; i < kCaptureFormatCount; ++i)
    if (name == CaptureFormatAt(i).extension) return i;
  return std::nullopt;
}

// The whole text must be taken by from_chars: "12a", an empty text or a value beyond int gives
// nullopt, while a leading minus is accepted, so "-90" comes back as -90 for the caller's range
// check.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "WxH" with both sides 1 to 4096.
std::optional<ImageSize> SizeOf(std::string_view text) {
  // Splits at the first 'x' only, so "640x480" gives 640 and 480, whereas "640X480" or "1x2x3"
  // fails.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = Number(text.substr(0, x)), height = Number(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kCaptureSideLimit || *height > kCaptureSideLimit)
    return std::nullopt;
  return ImageSize{*width, *height};
}

}  // namespace

int CopyDeviceCaptures(const Options& o, std::span<const std::string> args) {
  if (args.size() != 1) return Usage("device copy-captures takes one folder");
  std::optional<int> format;
  if (o.capture_format && !(format = FormatIndex(*o.capture_format))) return Usage("--format takes jpg, gif, png, tif or bmp");
  std::optional<ImageSize> size;
  if (o.capture_size && !(size = SizeOf(*o.capture_size))) return Usage("--size takes WIDTHxHEIGHT, 1 to 4096 each");
  // An absent --rotate counts as "0"; only 0, 90, 180 and 270 pass, and below they become quarter
  // turns, for example 270 / 90 = 3.
  const std::optional<int> degrees = Number(o.capture_rotate.value_or("0"));
  if (!degrees || *degrees % 90 != 0 || *degrees < 0 || *degrees > 270) return Usage("--rotate takes 0, 90, 180 or 270");

  const std::filesystem::path folder(args[0]);
  std::error_code error;
  // The creation error is not checked; the is_directory test alone decides, so a folder that
  // already exists is accepted.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return DeviceExitStatus(msg::kCreateTargetFolderFailed);
  DeviceScratch scratch;
  if (!scratch.ok()) return DeviceExitStatus(msg::kFileSystemError);
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  const DeviceCaptures found = ReadDeviceCaptures(device->link, scratch.File("capture"));
  if (found.message_id != 0) return DeviceExitStatus(found.message_id);

  CaptureCopyRequest request{folder, o.capture_timestamp,
                             {size, *degrees / 90, format.value_or(DeviceCaptureFormat(found.kind))}};
  // A requested size equal to the captures' native size is dropped, so no resize is asked for.
  if (request.conversion.size == found.native) request.conversion.size.reset();
  CliPrompter prompter;
  prompter.overwrite = o.overwrite;
  const CaptureCopyResult result = CopyCaptures(device->link, found.kind, found.captures, request,
                                                scratch.File("capture"), prompter, NullStatusSink());
  // Anything but the converted-count message ends the run: that message with its argument goes to
  // standard error and the status is 1; on success the number of copied captures goes to standard
  // output.
  if (result.message_id != msg::kConvertedCount) {
    std::fprintf(stderr, "%s\n", Utf8(FormatMessage(result.message_id, {result.message_arg})).c_str());
    return 1;
  }
  std::printf("%s\n", Utf8(FormatMessage(result.message_id, {result.copied})).c_str());
  return 0;
}

}  // namespace quill
