// The device dialogs' rows, sorting, buttons and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/string_ids.h"
#include "core/string_table.h"
#include "device/open_device_dialog_state.h"
#include "device/save_device_dialog_state.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

// One file of the fake listing; `size` is the text shown in its size column.
struct ListedFile {
  std::string file;
  std::string size = "1 KB";
};

// Builds a listing page with one link per file, all dated 01/01/2024, and passes u"Favorites" as
// the name the dialog treats as favourites.
OpenDeviceDialogState StateOf(const std::vector<ListedFile>& files) {
  std::string page = "<html><table>";
  for (const ListedFile& f : files) {
    page += "<tr><td><a href=\"/personal/pois/" + f.file + "\">" + f.file + "</a></td><td>01/01/2024</td><td>" +
            f.size + "</td></tr>";
  }
  DeviceListing listing;
  // Zero means the parse succeeded. EXPECT is used rather than ASSERT because this helper returns
  // a value.
  EXPECT_EQ(ParseDeviceListing(page + "</table>", DeviceMode::kPoiFiles, 0, listing), 0);
  return OpenDeviceDialogState(listing, u"Favorites");
}

std::vector<std::u16string> Names(const OpenDeviceDialogState& state) {
  std::vector<std::u16string> names;
  for (const OpenDeviceRow& row : state.rows()) names.push_back(row.name);
  return names;
}

// Files that share a base name collapse into one row. With only the favourites row, the headers do
// not sort, so a click leaves the order by name ascending. Index -1 means nothing is selected and
// disables Accept.
TEST(OpenDeviceDialogStateTest, FavouritesAloneIsOneRowThatCannotBeDeleted) {
  OpenDeviceDialogState state = StateOf({{"Favorites.ov2"}, {"Favorites.bmp"}});
  ASSERT_EQ(state.rows().size(), 1u);
  EXPECT_TRUE(state.favourites_present());
  EXPECT_FALSE(state.header_sorts());
  EXPECT_TRUE(state.AcceptEnabled(0));
  EXPECT_FALSE(state.DeleteEnabled(0));
  EXPECT_FALSE(state.IconWanted(0));  // Favorites has its own picture
  state.ClickHeader(0);
  EXPECT_EQ(state.sort_column(), 0);
  EXPECT_TRUE(state.ascending());
  EXPECT_FALSE(state.AcceptEnabled(-1));
}

// Favourites stays pinned first. Names compare numbers by value and ignore case, so A2 comes
// before a10. Clicking the current column flips the direction, while a new column keeps it, so the
// first size click sorts descending. Sizes compare by their amount with the unit applied: 900 <
// 1.5 KB < 2 MB.
TEST(OpenDeviceDialogStateTest, FavouritesStaysOnTopOfEverySort) {
  OpenDeviceDialogState state =
      StateOf({{"zeta.ov2", "900"}, {"Favorites.ov2"}, {"a10.ov2", "2 MB"}, {"A2.ov2", "1.5 KB"}, {"A2.bmp"}});
  EXPECT_TRUE(state.header_sorts());
  const struct {
    const char* name;
    int click;
    std::vector<std::u16string> order;
  } steps[] = {
      {"opened: by name, numbers by value", -1, {u"Favorites", u"A2", u"a10", u"zeta"}},
      {"the name column again reverses", 0, {u"Favorites", u"zeta", u"a10", u"A2"}},
      {"size keeps the direction", 2, {u"Favorites", u"a10", u"A2", u"zeta"}},
      {"size ascending: 900 < 1.5 KB < 2 MB", 2, {u"Favorites", u"zeta", u"A2", u"a10"}},
      {"date column: listing order, the last link first", 1, {u"Favorites", u"A2", u"a10", u"zeta"}},
      {"bmp column: unmarked first", 3, {u"Favorites", u"a10", u"zeta", u"A2"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.click >= 0) state.ClickHeader(step.click);
    EXPECT_EQ(Names(state), step.order);
  }
}

// Column 1 shows the date and column 2 the size, while columns 3 and 6 carry a √ for the bmp and
// the vif. The delete question lists the extra extensions after the base message, and DropIcon
// clears both the icon request and the bmp mark.
TEST(OpenDeviceDialogStateTest, RowsShowTheirFilesAndTheDeleteQuestionNamesThem) {
  OpenDeviceDialogState state = StateOf({{"Radares.ov2"}, {"Radares.bmp"}, {"Radares.vif"}, {"Otro.ov2"}});
  ASSERT_EQ(Names(state), (std::vector<std::u16string>{u"Otro", u"Radares"}));
  EXPECT_EQ(state.CellText(1, 1), u"01/01/2024");
  EXPECT_EQ(state.CellText(1, 2), u"1 KB");
  EXPECT_EQ(state.CellText(1, 3), u"\u221a");
  EXPECT_EQ(state.CellText(1, 4), u"");
  EXPECT_EQ(state.CellText(1, 6), u"\u221a");
  EXPECT_EQ(state.DeleteQuestion(1), std::u16string(LoadText(msg::kDeviceDeleteQuestion)) + u" | bmp | vif");
  EXPECT_EQ(state.DeleteQuestion(0), LoadText(msg::kDeviceDeleteQuestion));
  EXPECT_TRUE(state.IconWanted(1));
  state.DropIcon(1);
  EXPECT_FALSE(state.IconWanted(1));
  EXPECT_EQ(state.CellText(1, 3), u"");
}

// A box enables only when its file exists beside the document, and a directory of the set's name
// does not count. The mask starts at bit 0 and Toggle ignores disabled boxes, so the mask goes
// from 1 to 3. Once nothing is ticked, Accept is off.
TEST(SaveDeviceDialogStateTest, BoxesFollowTheFilesBesideTheDocument) {
  testing::ScratchFolder folder;
  testing::WriteBytes(folder / "Ruta.ov2", "x");
  testing::WriteBytes(folder / "Ruta.bmp", "BM");
  testing::WriteBytes(folder / "Ruta.rpf", "r");
  std::filesystem::create_directory(folder / "Ruta.ogg");  // a folder is not a file of the set
  SaveDeviceDialogState state(folder / "Ruta.ov2");
  const bool enabled[] = {true, true, false, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(state.enabled(i), enabled[i]) << i;
  EXPECT_EQ(state.Mask(), 1u);

  state.Toggle(1);
  state.Toggle(2);  // disabled: stays unticked
  EXPECT_EQ(state.Mask(), 3u);
  state.Toggle(0);
  EXPECT_TRUE(state.AcceptEnabled());
  state.Toggle(1);
  EXPECT_FALSE(state.AcceptEnabled());
  EXPECT_EQ(state.Mask(), 0u);
}

}  // namespace
}  // namespace quill
