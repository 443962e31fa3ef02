/*
 * Tests CheckDialogState, which takes the stored check options, the document kind, a row count and
 * whether units are metric. Accept turns the distance field into a stored threshold in metres or
 * returns a message id refusing it. The constructor clears checks the document cannot use, and
 * AcceptEnabled reports whether any check is left. PlaceCheckResults fits the results window onto
 * the work area.
 */
#include "shell/check_dialog_state.h"

#include <gtest/gtest.h>

#include "core/string_ids.h"

namespace quill {
namespace {

// What "Aceptar" stores: the threshold in the unit shown, the field refused or kept.
TEST(CheckDialogState, AcceptStoresTheThresholdOrRefusesTheField) {
  // metric and large pick the unit shown. With metric false and large true the field is read as
  // miles.
  struct Case {
    const char* proves;
    bool metric, large;
    std::u16string_view text;
    int error;
    std::int32_t threshold;
  } cases[] = {
      {"spaces around the digits are cleaned away", true, false, u" 15 ", 0, 15},
      {"a space between digits is refused", true, false, u"1 5", msg::kBadDistance, 0},
      {"an empty field is no distance", true, true, u"", 0, 0},
      {"miles are truncated to whole metres", false, true, u"2", 0, 3218},
      {"nine digits of miles stop below an unknown distance", false, true, u"999999999", 0, kMaxCheckThreshold},
  };
  // Each case starts from fresh stored options with near_distances on, so the distance field is in
  // use.
  for (const Case& c : cases) {
    CheckPoisOptions stored;
    stored.near_distances = true;
    CheckDialogState state(stored, DocumentKind::Plain, 5, c.metric);
    state.choices().large_unit = c.large;
    // Accept returns 0 when it stores the threshold, otherwise the message id shown to refuse the
    // field.
    EXPECT_EQ(state.Accept(c.text), c.error) << c.proves;
    if (c.error == 0) {
      EXPECT_EQ(state.choices().threshold, c.threshold) << c.proves;
    }
  }
}

TEST(CheckDialogState, DocumentClearsTheChecksItDoesNotAllow) {
  CheckPoisOptions all;
  all.similar_names = all.near_distances = all.empty_coordinates = true;
  CheckDialogState phonebook(all, DocumentKind::Phonebook, 5, true);
  EXPECT_TRUE(phonebook.choices().similar_names);
  EXPECT_FALSE(phonebook.choices().near_distances || phonebook.choices().empty_coordinates);
  // With a single row, similar_names and near_distances are both cleared, yet Accept stays
  // enabled.
  CheckDialogState one_row(all, DocumentKind::Cameras, 1, true);
  EXPECT_FALSE(one_row.choices().similar_names || one_row.choices().near_distances);
  EXPECT_TRUE(one_row.AcceptEnabled());
  CheckPoisOptions none;
  // With no check chosen at all, Accept is disabled.
  EXPECT_FALSE(CheckDialogState(none, DocumentKind::Plain, 5, true).AcceptEnabled());
}

// A work area 1000 wide and 800 high.
TEST(CheckDialogState, ResultsWindowStaysOnTheWorkArea) {
  const WorkArea area{0, 0, 1000, 800};
  CheckPoiGeometry unsaved;
  // A default geometry counts as never saved, so the window is centred at its minimum width.
  const WindowRect centred = PlaceCheckResults(unsaved, area);
  EXPECT_EQ(centred.left, (1000 - kCheckPoiMinWidth) / 2);
  EXPECT_EQ(centred.width, kCheckPoiMinWidth);
  // Saved at left 950 and top -40: left is pulled back to 1000 minus the minimum width, top is
  // raised to 0, and both sizes grow to their minimums.
  CheckPoiGeometry off_right{950, -40, 600, 100};
  const WindowRect kept = PlaceCheckResults(off_right, area);
  EXPECT_EQ(kept.left, 1000 - kCheckPoiMinWidth);
  EXPECT_EQ(kept.top, 0);
  EXPECT_EQ(kept.width, kCheckPoiMinWidth) << "no wider than the room right of it";
  EXPECT_EQ(kept.height, kCheckPoiMinHeight) << "never below the minimum";
}

}  // namespace
}  // namespace quill
