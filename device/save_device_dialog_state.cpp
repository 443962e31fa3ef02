/*
 * Decides from the file system which associated files the save dialog can offer, then turns the
 * boxes that are both enabled and ticked into a bitmask.
 */
#include "device/save_device_dialog_state.h"

#include <system_error>

#include "device/device_listing.h"

namespace quill {

SaveDeviceDialogState::SaveDeviceDialogState(const std::filesystem::path& document) {
  // Box 0 is the ov2 document itself, offered and ticked from the start. The other boxes start
  // unticked.
  enabled_[0] = ticked_[0] = true;
  for (std::size_t i = 1; i < kDeviceExtensions.size(); ++i) {
    std::error_code error;
    const auto status = std::filesystem::status(DeviceSetFile(document, kDeviceExtensions[i]), error);
    // A status error, a missing file or a folder leaves the box disabled.
    enabled_[i] = !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
  }
}

void SaveDeviceDialogState::Toggle(int box) {
  if (enabled_[box]) ticked_[box] = !ticked_[box];
}

bool SaveDeviceDialogState::AcceptEnabled() const { return Mask() != 0; }

AssociatedFileMask SaveDeviceDialogState::Mask() const {
  AssociatedFileMask mask = 0;
  for (std::size_t i = 0; i < enabled_.size(); ++i) {
    // Bit i stands for kDeviceExtensions index i. A box that is ticked but disabled never counts.
    if (enabled_[i] && ticked_[i]) mask |= 1u << i;
  }
  return mask;
}

}  // namespace quill
