#pragma once
// The first half of the capture command: which kind of device answers, the captures it
// lists, and its screen size measured on the first of them.
#include <filesystem>
#include <vector>

#include "device/capture_copy.h"
#include "device/capture_dialog_state.h"
#include "device/device_link.h"

namespace quill {

struct DeviceCaptures {
  int message_id = 0;  // 0, or why nothing could be listed
  int kind = kDeviceKindNone;
  std::vector<CaptureItem> captures;
  ImageSize native = kDefaultCaptureScreen;  // when no capture could be measured
};

// `scratch_file` takes the measured capture for a moment.
DeviceCaptures ReadDeviceCaptures(DeviceLink& link, const std::filesystem::path& scratch_file);

}  // namespace quill
