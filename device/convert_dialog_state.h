#pragma once
// What the folder conversion dialog shows and hands over: the folder, the direction
// ("Convertir a ov2" or "Convertir a" one target) and the target, remembered in the
// settings file between runs.
#include <string>
#include <string_view>
#include <vector>

#include "core/profile.h"
#include "device/batch_conversion.h"

namespace quill {

inline constexpr std::u16string_view kConvertSection = u"Convert Folder";

class ConvertDialogState {
 public:
  // The last run's choices; `default_folder` when none is remembered. The first run
  // offers "Convertir a" with the first target.
  static ConvertDialogState Load(const Profile& profile, std::u16string_view default_folder);
  void Save(Profile& profile) const;

  // The target list's texts, in index order.
  static std::vector<std::u16string> TargetTexts();

  const BatchRequest& request() const { return request_; }
  void SetFolder(std::u16string folder) { request_.folder = std::move(folder); }
  void ChooseToOv2() { request_.to_ov2 = true; }
  void ChooseTarget(int index);
  // The target list only matters when converting from .ov2.
  bool TargetListEnabled() const { return !request_.to_ov2; }

 private:
  BatchRequest request_;
};

}  // namespace quill
