#pragma once
// The program's commands: numbers, accelerators, toolbar buttons and their images,
// and the stored toolbar layout.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Command numbers that code refers to by name.
namespace cmd {
inline constexpr int kNew = 1000, kOpen = 1001, kOpenFavourites = 1002, kOpenDevice = 1003, kDumpDevice = 1004,
                     kSave = 1005, kSaveAs = 1006, kSaveDevice = 1007, kImport = 1008, kExport = 1009,
                     kLookUpNames = 1010, kTranslateNames = 1011, kConvertFormats = 1012, kExit = 1013,
                     kUndo = 1014, kRedo = 1015, kAdd = 1016, kInsert = 1017, kCombineColumns = 1018,
                     kEdit = 1019, kDelete = 1020, kDeleteColumns = 1021, kCut = 1022, kCopy = 1023,
                     kPaste = 1024, kCopyCoordinates = 1025, kPasteCoordinates = 1026,
                     kQueryCoordinates = 1027, kQueryAddresses = 1028, kFind = 1029, kFindNext = 1030,
                     kReplace = 1031, kReplaceNext = 1032, kCorrectCoordinates = 1033, kCheck = 1034,
                     kAddFavourite = 1035, kAddItns = 1036, kSelectAll = 1037, kInvertSelection = 1038,
                     kMoveUp = 1039, kMoveDown = 1040, kChooseBase = 1041, kMyBasePoints = 1042,
                     kSortAscending = 1043, kSortDescending = 1044, kGoogleMaps = 1045, kGoogleEarth = 1046,
                     kQuickGpsFix = 1047, kShowMenuBar = 1048, kShowToolbar = 1049, kLargeToolbar = 1050,
                     kWrapToolbar = 1051, kToolbarColour = 1052, kCustomiseToolbar = 1053, kFonts = 1054,
                     kBackground = 1055, kShowStatusBar = 1056, kOptions = 1057, kHelpMaker = 1058,
                     kHelpForum = 1059, kHelpHomePage = 1060, kHelpMail = 1061, kAbout = 1062;
inline constexpr int kRecentFirst = 1100, kRecentLast = 1108;
inline constexpr int kLngFirst = 1203, kDmsFormat = 1204, kCompassDirection = 1205, kFitColumns = 1206,
                     kClearColumn = 1207, kClearAddresses = 1208, kShowDistance = 1209, kMetricUnit = 1210,
                     kAdjacentDistances = 1211, kBaseDistances = 1212, kHeaderSortAscending = 1213,
                     kHeaderSortDescending = 1214, kContextMenuKey = 1215;
}  // namespace cmd

struct Accelerator {
  int command;
  std::u16string_view keys;  // in the portable form "Ctrl+N"
  bool main_table_only;      // not offered while the map panel has the keys
};
// Accelerator table 500, in order.
const std::vector<Accelerator>& Accelerators();

// The 61 entries of the default toolbar: command numbers, 0 for a separator.
const std::vector<int>& DefaultToolbar();
// The 51 buttons in image order: ButtonCommands()[image] is the command.
const std::vector<int>& ButtonCommands();
inline constexpr int kSeparatorImage = 51;
// Image index of a command's button, or -1 when it has none.
int ButtonImageOf(int command);

// The stored layout (`Toolbar Button`): image indexes separated by single spaces, 51
// for a separator. Numbers above 51 and repeated buttons are skipped; nullopt when
// the text holds nothing usable (the default layout applies).
std::optional<std::vector<int>> ParseToolbarLayout(std::u16string_view stored);
std::u16string FormatToolbarLayout(const std::vector<int>& commands);

// The drop-downs of the main menu, and which commands each holds (0 = separator).
struct MenuDropDown {
  std::u16string_view title;
  int hint_id;
  std::vector<int> items;
};
const std::vector<MenuDropDown>& MainMenu();
// Pop-up menus: "List View", "Header", "Toolbar".
const std::vector<int>& ListViewPopup();
const std::vector<int>& HeaderPopup();
const std::vector<int>& ToolbarPopup();

// Texts of a command: menu item, status hint (string N), toolbar label (13000 + N).
std::u16string_view CommandMenuText(int command);
std::u16string_view CommandHint(int command);
std::u16string_view CommandLabel(int command);

}  // namespace quill
