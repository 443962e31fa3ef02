#pragma once
// Copying the chosen captures from the device into a folder: named after the capture
// (with its date on a live-screendump device when asked), converted when the user
// asked for another size, turn or format, each written through a temporary file so a
// capture that replaces a file never leaves half of one.
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform.h"
#include "device/capture_image.h"
#include "device/device_link.h"

namespace quill {

struct CaptureItem {
  std::u16string name;
  std::u16string date;  // the listing's date cell
};

struct CaptureCopyRequest {
  std::filesystem::path folder;
  bool timestamp = false;  // only a live-screendump device's dates are used
  CaptureConversion conversion;
};

struct CaptureCopyResult {
  int copied = 0;
  // 14557 with the count when every capture was handled; a device failure's message,
  // or 14220 with the target path; 0 after Esc or "Cancelar" (nothing to show).
  int message_id = 0;
  std::u16string message_arg;
};

// `scratch_file` is where each capture is downloaded first (a private folder's file).
// Existing targets are asked about with dialog 6005; status texts and Esc go through
// `status`.
CaptureCopyResult CopyCaptures(DeviceLink& link, int device_kind, const std::vector<CaptureItem>& captures,
                               const CaptureCopyRequest& request, const std::filesystem::path& scratch_file,
                               Prompter& prompter, StatusSink& status);

}  // namespace quill
