/*
 * Checks the convert dialog's state: loading it from a profile with a default folder, clamping
 * stored values that are out of range, saving to a [Convert Folder] section, and naming its
 * targets. Load is the only way to build a state, and what Save writes is what a later Load reads
 * back.
 */
#include "device/convert_dialog_state.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// An empty profile gives the default folder and the first target. The list is enabled because ov2
// output is off.
TEST(ConvertDialogStateTest, FirstRunOffersTheFirstTargetInTheDefaultFolder) {
  const ConvertDialogState state = ConvertDialogState::Load(Profile::FromText(""), u"/home/ana");
  EXPECT_EQ(state.request().folder, u"/home/ana");
  EXPECT_FALSE(state.request().to_ov2);
  EXPECT_EQ(state.request().target_index, 0);
  EXPECT_TRUE(state.TargetListEnabled());
}

TEST(ConvertDialogStateTest, ChoicesSurviveTheSettingsFile) {
  ConvertDialogState chosen = ConvertDialogState::Load(Profile::FromText(""), u"/home/ana");
  chosen.SetFolder(u"/media/ana/TOMTOM ONE/ov2");
  chosen.ChooseTarget(7);
  chosen.ChooseToOv2();  // the list keeps its selection while disabled
  EXPECT_FALSE(chosen.TargetListEnabled());
  Profile profile = Profile::FromText("[Options]\nShow Toolbar=1\n");
  chosen.Save(profile);
  // Save adds its own section after the existing ones, separated by a blank line, and leaves the
  // other sections intact.
  EXPECT_EQ(profile.Text(),
            "[Options]\nShow Toolbar=1\n\n[Convert Folder]\nFolder=/media/ana/TOMTOM ONE/ov2\nTo Ov2=1\nTarget=7\n");

  const ConvertDialogState again = ConvertDialogState::Load(Profile::FromText(profile.Text()), u"/home/ana");
  EXPECT_EQ(again.request().folder, u"/media/ana/TOMTOM ONE/ov2");
  EXPECT_TRUE(again.request().to_ov2);
  EXPECT_EQ(again.request().target_index, 7);
}

// Stored targets are clamped to 0..kBatchTargetCount - 1, and any non-zero To Ov2 reads as true.
TEST(ConvertDialogStateTest, OutOfRangeValuesReadAsTheNearestTarget) {
  const struct {
    const char* file;
    int target;
    bool to_ov2;
  } cases[] = {
      {"[Convert Folder]\nTarget=-4\nTo Ov2=5\n", 0, true},
      {"[Convert Folder]\nTarget=99\nTo Ov2=0\n", kBatchTargetCount - 1, false},
      {"[Convert Folder]\nFolder=\nTarget=3\n", 3, false},
  };
  for (const auto& c : cases) {
    const ConvertDialogState state = ConvertDialogState::Load(Profile::FromText(c.file), u"/home/ana");
    EXPECT_EQ(state.request().target_index, c.target) << c.file;
    EXPECT_EQ(state.request().to_ov2, c.to_ov2) << c.file;
    EXPECT_EQ(state.request().folder, u"/home/ana") << c.file;  // an empty folder is no folder
  }
}

// The texts follow the target indices, so index 4 is the UTF-8 CSV entry.
TEST(ConvertDialogStateTest, TargetListNamesEveryTargetInOrder) {
  const std::vector<std::u16string> texts = ConvertDialogState::TargetTexts();
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kBatchTargetCount));
  EXPECT_EQ(texts.front(), u"kml");
  EXPECT_EQ(texts[4], u"csv (UTF-8)");
  EXPECT_EQ(texts.back(), u"txt (UTF-8)");
}

}  // namespace
}  // namespace quill
