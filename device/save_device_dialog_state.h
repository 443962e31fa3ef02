#pragma once
// The save-to-device dialog's boxes: ov2 always offered and ticked, each associated file
// offered only when it lies beside the document, "Aceptar" while something is ticked.
//   SaveDeviceDialogState state(document_path);
//   state.enabled(i) / state.ticked(i) / state.Toggle(i) / state.AcceptEnabled() / state.Mask()
#include <array>
#include <filesystem>

#include "device/device_upload_body.h"

namespace quill {

class SaveDeviceDialogState {
 public:
  explicit SaveDeviceDialogState(const std::filesystem::path& document);

  // `box` is the index in kDeviceExtensions.
  bool enabled(int box) const { return enabled_[box]; }
  bool ticked(int box) const { return ticked_[box]; }
  void Toggle(int box);
  bool AcceptEnabled() const;
  AssociatedFileMask Mask() const;

 private:
  std::array<bool, 5> enabled_{};
  std::array<bool, 5> ticked_{};
};

}  // namespace quill
