/*
 * Covers the command layer. Toolbar layouts are stored as space-separated button numbers and read
 * back. Every toolbar command needs its menu text, hint and label. ComputeCommandState turns a
 * CommandContext into enabled and checked flags. The status bar builds its count, clock and path
 * texts.
 */
#include <gtest/gtest.h>

#include "core/string_table.h"
#include "shell/command_states.h"
#include "shell/command_table.h"
#include "shell/status_bar_text.h"

namespace quill {
namespace {

TEST(ToolbarLayout, StoredLayoutRoundTrips) {
  // From 51 button commands there are only 52 distinct entries, counting the 0 entry. The
  // default's 61 entries therefore repeat some entries at least nine times, and the round trip
  // below shows those repeats survive parsing.
  EXPECT_EQ(DefaultToolbar().size(), 61u);
  ASSERT_EQ(ButtonCommands().size(), 51u);
  // Numbers index ButtonCommands, so 0 is kNew and 5 is kSave. 51, one past the last index, stands
  // for the 0 entry.
  auto layout = ParseToolbarLayout(u"0 51 5");
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, (std::vector<int>{cmd::kNew, 0, cmd::kSave}));
  EXPECT_EQ(FormatToolbarLayout(*layout), u"0 51 5");
  // Numbers past 51, junk and repeated buttons are skipped; nothing usable gives the default.
  EXPECT_EQ(*ParseToolbarLayout(u"1 77 x 1  50"), (std::vector<int>{cmd::kOpen, cmd::kAbout}));
  EXPECT_FALSE(ParseToolbarLayout(u"").has_value());
  EXPECT_FALSE(ParseToolbarLayout(u"99 abc").has_value());
  std::vector<int> all = DefaultToolbar();
  EXPECT_EQ(*ParseToolbarLayout(FormatToolbarLayout(all)), all);
}

TEST(CommandTexts, EveryButtonHasMenuTextHintAndLabel) {
  for (int c : ButtonCommands()) {
    EXPECT_FALSE(CommandMenuText(c).empty()) << c;
    EXPECT_FALSE(CommandHint(c).empty()) << c;
    EXPECT_FALSE(CommandLabel(c).empty()) << c;
  }
}

struct EnablingCase {
  const char* what;
  int command;
  CommandContext ctx;
  bool enabled;
};

// Builds a context with n rows, s selected rows and f as the first selected index. The default f
// of -1 means no row is selected.
CommandContext Rows(int n, int s = 0, int f = -1) {
  CommandContext c;
  c.rows = n;
  c.selected = s;
  c.first_selected = f;
  return c;
}

TEST(CommandStates, EnablingFollowsTheTable) {
  // A single row that is the inserted temporary base row, selected and marked modified.
  CommandContext base_only = Rows(1, 1, 0);
  base_only.base_is_temporary = true;
  base_only.modified = true;
  // The base row plus one real row, with the real row (index 1) selected.
  CommandContext base_plus_one = Rows(2, 1, 1);
  base_plus_one.base_is_temporary = true;
  CommandContext phonebook = Rows(3, 1, 0);
  phonebook.kind = DocumentKind::Phonebook;
  CommandContext cameras = Rows(3, 1, 1);
  cameras.kind = DocumentKind::Cameras;
  CommandContext modified = Rows(1);
  modified.modified = true;
  CommandContext compact = Rows(2);
  compact.compact_records = true;
  const EnablingCase cases[] = {
      {"save needs a modified document", cmd::kSave, Rows(3), false},
      {"save with changes", cmd::kSave, modified, true},
      {"the inserted base row alone is no real row", cmd::kSave, base_only, false},
      {"save as with no rows", cmd::kSaveAs, Rows(0), false},
      {"delete needs a selection", cmd::kDelete, Rows(3), false},
      {"edit with one selected", cmd::kEdit, Rows(3, 1, 2), true},
      {"insert with two selected", cmd::kInsert, Rows(3, 2, 0), false},
      {"move up from row 1 over the base row", cmd::kMoveUp, base_plus_one, false},
      {"move up from row 1", cmd::kMoveUp, Rows(3, 1, 1), true},
      {"move down from the last row", cmd::kMoveDown, Rows(3, 1, 2), false},
      {"move down the base row", cmd::kMoveDown, base_only, false},
      {"sort two rows", cmd::kSortAscending, Rows(2), true},
      {"sort a row and the base row", cmd::kSortAscending, base_plus_one, false},
      {"combine in a phonebook", cmd::kCombineColumns, phonebook, false},
      {"combine in a camera document", cmd::kCombineColumns, cameras, false},
      {"correct coordinates in a phonebook", cmd::kCorrectCoordinates, phonebook, false},
      {"copy coordinates in a camera document", cmd::kCopyCoordinates, cameras, true},
      {"query coordinates with compact records", cmd::kQueryCoordinates, compact, false},
      {"lng first in a phonebook", cmd::kLngFirst, phonebook, false},
      {"compass letters in a phonebook", cmd::kCompassDirection, phonebook, true},
      {"open device without a device", cmd::kOpenDevice, Rows(3), false},
  };
  // Each case names the rule it proves, so a failure points to the rule that moved.
  for (const auto& c : cases) EXPECT_EQ(ComputeCommandState(c.command, c.ctx).enabled, c.enabled) << c.what;
}

// Header commands act on the clicked column, so they stay disabled until one is set.
TEST(CommandStates, HeaderCommandsNeedAClickedColumn) {
  CommandContext c = Rows(3);
  EXPECT_FALSE(ComputeCommandState(cmd::kClearColumn, c).enabled);
  c.clicked_column = 4;
  EXPECT_TRUE(ComputeCommandState(cmd::kClearColumn, c).enabled);
  EXPECT_TRUE(ComputeCommandState(cmd::kClearAddresses, c).enabled);
  c.clicked_column = 5;
  EXPECT_FALSE(ComputeCommandState(cmd::kHeaderSortAscending, c).enabled);  // no base point
  c.base_point_exists = true;
  EXPECT_TRUE(ComputeCommandState(cmd::kHeaderSortAscending, c).enabled);
  // When the toolbar is hidden, the large-toolbar item can't be used but still shows its stored
  // checked state.
  c.toolbar_shown = false;
  c.large_toolbar = true;
  CommandState large = ComputeCommandState(cmd::kLargeToolbar, c);
  EXPECT_FALSE(large.enabled);
  EXPECT_TRUE(large.checked);
}

TEST(StatusBarText, CountsAndClock) {
  // The first argument is a zero-based index shown plus one; -1 shows 0.
  EXPECT_EQ(StatusCountsText(-1, 0, 5), u"  POI  0 - 0 / 5  ");
  EXPECT_EQ(StatusCountsText(2, 1, 5), u"  POI  3 - 1 / 5  ");
  // Hours use a 12-hour clock: hour 0 reads as AM 12 and hour 12 as PM 12.
  EXPECT_EQ(StatusClockText(9, 5, false, true), u"  AM 9:05  ");
  EXPECT_EQ(StatusClockText(0, 30, false, true), u"  AM 12:30  ");
  EXPECT_EQ(StatusClockText(12, 0, false, true), u"  PM 12:00  ");
  // With the third and fourth flags both set, a space replaces the colon; with the fourth clear,
  // the colon stays.
  EXPECT_EQ(StatusClockText(23, 59, true, true), u"  PM 11 59  ");
  EXPECT_EQ(StatusClockText(23, 59, true, false), u"  PM 11:59  ");
  // The result is exactly 20 characters: the first 8, "...", and the last 9.
  EXPECT_EQ(ShortenPathMiddle(u"/home/ana/mapas/espana/madrid.ov2", 20), u"/home/an...adrid.ov2");
}

}  // namespace
}  // namespace quill
