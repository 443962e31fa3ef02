/*
 * Loads and saves the folder conversion choices under the "Convert Folder" settings section. They
 * are kept in the BatchRequest that the dialog hands on.
 */
#include "device/convert_dialog_state.h"

#include <algorithm>

#include "core/string_table.h"

namespace quill {

namespace {
constexpr std::u16string_view kFolderKey = u"Folder";
constexpr std::u16string_view kToOv2Key = u"To Ov2";
constexpr std::u16string_view kTargetKey = u"Target";

int ClampTarget(int index) { return std::clamp(index, 0, kBatchTargetCount - 1); }
}  // namespace

ConvertDialogState ConvertDialogState::Load(const Profile& profile, std::u16string_view default_folder) {
  ConvertDialogState state;
  state.request_.folder = profile.GetString(kConvertSection, kFolderKey, default_folder);
  // A stored empty string would otherwise win over the default, so it is replaced explicitly.
  if (state.request_.folder.empty()) state.request_.folder = default_folder;
  state.request_.to_ov2 = profile.GetInt(kConvertSection, kToOv2Key, 0) != 0;
  // Stored indexes outside the target list are clamped, so a negative one becomes 0.
  state.request_.target_index = ClampTarget(profile.GetInt(kConvertSection, kTargetKey, 0));
  return state;
}

void ConvertDialogState::Save(Profile& profile) const {
  profile.WriteString(kConvertSection, kFolderKey, request_.folder);
  profile.WriteInt(kConvertSection, kToOv2Key, request_.to_ov2 ? 1 : 0);
  profile.WriteInt(kConvertSection, kTargetKey, request_.target_index);
}

std::vector<std::u16string> ConvertDialogState::TargetTexts() {
  std::vector<std::u16string> texts;
  for (const BatchTarget& target : BatchTargets()) texts.emplace_back(LoadText(target.text_id));
  return texts;
}

void ConvertDialogState::ChooseTarget(int index) {
  // Choosing a target always switches the direction away from .ov2, so the two choices stay
  // exclusive. ChooseToOv2 leaves the index as it was, and the index is still saved.
  request_.to_ov2 = false;
  request_.target_index = ClampTarget(index);
}

}  // namespace quill
