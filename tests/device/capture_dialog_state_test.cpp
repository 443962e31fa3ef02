// The capture dialog's state: the size arithmetic in pixels and percent, the checks
// on "Aceptar", the settings it keeps, and the rows it lists.
#include "device/capture_dialog_state.h"

#include <gtest/gtest.h>

#include "core/settings_path.h"
#include "core/string_ids.h"
#include "device/device_listing.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using testing::ScratchFolder;

// Builds a profile from settings text, so each case can spell out its keys inline.
Profile Settings(std::string_view text) { return Profile::FromText(text); }

// Every state built here belongs to a screendump device with no listed rows. The native size
// defaults to 480x272, and the percent and ratio arithmetic below is traced against that size.
CaptureDialogState SizedState(const std::string& keys, ImageSize native = {480, 272}) {
  // the first of two equal keys counts, so a case can switch the size off
  return CaptureDialogState(kDeviceKindScreendump, {}, native, Settings("[Dump Device]\n" + keys + "Specify Size=1\n"));
}

TEST(CaptureDialogStateTest, SizeFieldsFollowTheRatioAndTheUnit) {
  CaptureDialogState state = SizedState("Image Pixel=1\nImage Width=480\nImage Height=272\n");
  state.SetKeepRatio(true);
  // Non-digits are dropped, leaving 240. With the ratio kept, the height follows: 240 * 272 / 480
  // = 136.
  state.TypeWidth(u"24x0");
  EXPECT_EQ(state.width_text(), u"240") << "only digits stay";
  EXPECT_EQ(state.height_text(), u"136");
  EXPECT_EQ(state.ResultSizeText(), u"240 x 136");
  // The ratio also works from height to width: 68 * 480 / 272 = 120.
  state.TypeHeight(u"68");
  EXPECT_EQ(state.width_text(), u"120");

  state.TypeWidth(u"240");
  // Switching to percent rewrites both fields against the native size. 240 / 480 and 136 / 272
  // both give 50, and the resulting pixel size stays 240 x 136.
  state.ChoosePercent();
  EXPECT_EQ(state.width_text(), u"50");
  EXPECT_EQ(state.height_text(), u"50");
  // In percent the lower bound is 10; the refusal of 9 percent below depends on this.
  EXPECT_EQ((state.range().low), 10);
  EXPECT_EQ(state.ResultSizeText(), u"240 x 136");
  ASSERT_TRUE(state.TargetSize());
  EXPECT_EQ(*state.TargetSize(), (ImageSize{240, 136}));

  // With the ratio off, 25 percent changes only the height. Back in pixels, that height reads 272
  // / 4 = 68, and the 50 percent width returns to 240.
  state.SetKeepRatio(false);
  state.TypeHeight(u"25");
  state.ChoosePixels();
  EXPECT_EQ(state.width_text(), u"240");
  EXPECT_EQ(state.height_text(), u"68");
  // Input longer than four digits is cut short rather than clamped to the range, so 123456 keeps
  // 1234.
  state.TypeWidth(u"123456");
  EXPECT_EQ(state.width_text(), u"1234") << "at most four digits";
}

// Each case types both fields and expects CheckSize to refuse with the current unit's message, the
// field to focus, and the same bounds that range() reports. A message of 0 marks a case that must
// be accepted, such as 16 and 4096 pixels, which are both inside the range.
TEST(CaptureDialogStateTest, OkChecksTheRangeOfTheUnit) {
  const struct {
    const char* what;
    std::string keys;
    const char16_t* width;
    const char16_t* height;
    int message;
    // The field the refusal points at; it is kNone for accepted cases.
    CaptureDialogState::Field field;
  } cases[] = {
      {"pixels in range", "Image Pixel=1\n", u"16", u"4096", 0, CaptureDialogState::Field::kNone},
      {"5000 pixels wide", "Image Pixel=1\n", u"5000", u"272", msg::kBadPixels, CaptureDialogState::Field::kWidth},
      {"empty height", "Image Pixel=1\n", u"480", u"", msg::kBadPixels, CaptureDialogState::Field::kHeight},
      {"9 percent high", "Image Pixel=0\n", u"100", u"9", msg::kBadPercent, CaptureDialogState::Field::kHeight},
      {"1000 percent", "Image Pixel=0\n", u"1000", u"10", 0, CaptureDialogState::Field::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureDialogState state = SizedState(c.keys);
    state.TypeWidth(c.width);
    state.TypeHeight(c.height);
    const auto refusal = state.CheckSize();
    if (c.message == 0) {
      EXPECT_FALSE(refusal);
      continue;
    }
    // The refusal carries the bounds so its message can name them, and they must match the range
    // of the unit in effect.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message_id, c.message);
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_EQ(refusal->low, state.range().low);
    EXPECT_EQ(refusal->high, state.range().high);
  }
}

// TargetSize is empty when the size is not specified, or when the result equals the native
// 480x272, so no scaling runs. Otherwise it gives pixels: a width of 9000 is clamped to 4096, and
// with Keep Ratio on the saved height of 9 is replaced by 240 * 272 / 480 = 136.
TEST(CaptureDialogStateTest, TheScreensOwnSizeMeansNoScaling) {
  const struct {
    const char* what;
    std::string keys;
    std::optional<ImageSize> target;
  } cases[] = {
      {"size not specified", "Specify Size=0\nImage Width=100\n", std::nullopt},
      {"100 percent", "Image Pixel=0\nImage Width=100\nImage Height=100\n", std::nullopt},
      {"native pixels", "Image Pixel=1\nImage Width=480\nImage Height=272\n", std::nullopt},
      {"half in percent", "Image Pixel=0\nImage Width=50\nImage Height=50\n", ImageSize{240, 136}},
      {"width clamped to the range", "Image Pixel=1\nImage Width=9000\nImage Height=100\n", ImageSize{4096, 100}},
      {"height from the width with the ratio", "Image Pixel=1\nImage Width=240\nKeep Ratio=1\nImage Height=9\n",
       ImageSize{240, 136}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SizedState(c.keys).TargetSize(), c.target);
  }
  // Turning Specify Size off resets the unit to pixels, drops the ratio and refills both fields
  // with the native size, even when the profile held percent and ratio settings.
  CaptureDialogState state = SizedState("Image Pixel=0\nImage Width=50\nImage Height=50\nKeep Ratio=1\n");
  state.SetSpecifySize(false);
  EXPECT_TRUE(state.pixels());
  EXPECT_FALSE(state.keep_ratio());
  EXPECT_EQ(state.width_text(), u"480");
  EXPECT_EQ(state.height_text(), u"272");
}

TEST(CaptureDialogStateTest, SettingsComeBackAsSaved) {
  ScratchFolder scratch;
  CaptureDialogState first(kDeviceKindScreendump, {}, {320, 240}, Settings(""));
  // The spaces around the path are trimmed before saving, as the reloaded folder shows.
  first.SetFolderText(u"  " + TextFromPath(scratch.path()) + u" ");
  first.SetTimestamp(true);
  first.SetSpecifySize(true);
  first.ChoosePercent();
  first.TypeWidth(u"75");
  first.TypeHeight(u"60");
  first.SetRotation(3);
  first.SetFormat(1);
  // Save writes into an empty profile, which the second state then takes as its whole settings.
  Profile saved;
  first.Save(saved);

  CaptureDialogState again(kDeviceKindScreendump, {}, {320, 240}, saved);
  EXPECT_EQ(again.folder(), TextFromPath(scratch.path()));
  EXPECT_TRUE(again.timestamp());
  EXPECT_TRUE(again.specify_size());
  EXPECT_FALSE(again.pixels());
  EXPECT_EQ(again.width_text(), u"75");
  EXPECT_EQ(again.height_text(), u"60");
  EXPECT_EQ(again.rotation(), 3);
  EXPECT_EQ(again.format(), 1);

  // a dump-folder device has no dates to append, and a folder that is gone is not offered
  CaptureDialogState dump(kDeviceKindDumps, {{u"a", u""}}, {320, 240}, saved);
  // The saved profile has the timestamp on, yet for a dump-folder device the option is both
  // disabled and read as false. One listed row with an existing folder is enough to enable Delete
  // All.
  EXPECT_FALSE(dump.TimestampEnabled());
  EXPECT_FALSE(dump.timestamp());
  EXPECT_TRUE(dump.DeleteAllEnabled());
  // The copy differs from the saved profile only in Dest Folder under the dump device section.
  Profile gone = saved;
  gone.WriteString(kDumpDeviceSection, u"Dest Folder", TextFromPath(scratch / "missing"));
  EXPECT_EQ(CaptureDialogState(kDeviceKindDumps, {}, {320, 240}, gone).folder(), u"");
  EXPECT_FALSE(CaptureDialogState(kDeviceKindDumps, {}, {320, 240}, gone).DeleteAllEnabled());
}

// Parsing returns 0 on success. CaptureItemsOf drops the extension, turns the non-breaking space
// into a plain space, trims the blanks around the date, and puts the last link first.
TEST(CaptureDialogStateTest, RowsComeFromTheListingWithTheirDates) {
  const std::string page =
      "<table><tr><td><a href=\"/personal/screendump/one.png\">one.png</a></td><td>17/03/2012 09:05</td></tr>"
      "<tr><td><a href=\"/personal/screendump/two.png\">two.png</a></td><td> 18/03/2012&nbsp;10:00 </td></tr>"
      "</table>";
  DeviceListing listing;
  ASSERT_EQ(ParseDeviceListing(page, DeviceMode::kCaptures, kDeviceKindScreendump, listing), 0);
  const std::vector<CaptureItem> items = CaptureItemsOf(listing);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, u"two");
  EXPECT_EQ(items[0].date, u"18/03/2012 10:00");
  EXPECT_EQ(items[1].name, u"one");
  EXPECT_EQ(items[1].date, u"17/03/2012 09:05");
}

}  // namespace
}  // namespace quill
