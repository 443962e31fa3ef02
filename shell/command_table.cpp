#include "shell/command_table.h"

#include <algorithm>
#include <set>

#include "core/string_table.h"

namespace quill {

const std::vector<Accelerator>& Accelerators() {
  static const std::vector<Accelerator> kTable = {
      {cmd::kNew, u"Ctrl+N", false},           {cmd::kOpen, u"Ctrl+O", false},
      {cmd::kOpenFavourites, u"Alt+R", false}, {cmd::kOpenDevice, u"Alt+D", false},
      {cmd::kDumpDevice, u"Alt+I", false},     {cmd::kSave, u"Ctrl+S", false},
      {cmd::kSaveAs, u"Alt+S", false},         {cmd::kSaveDevice, u"Alt+U", false},
      {cmd::kImport, u"Ctrl+I", false},        {cmd::kExport, u"Ctrl+E", false},
      {cmd::kLookUpNames, u"Alt+N", false},    {cmd::kTranslateNames, u"Ctrl+T", false},
      {cmd::kConvertFormats, u"Alt+B", false}, {cmd::kUndo, u"Ctrl+Z", false},
      {cmd::kRedo, u"Ctrl+Y", false},          {cmd::kAdd, u"Return", false},
      {cmd::kInsert, u"Ins", false},           {cmd::kCombineColumns, u"Ctrl+W", false},
      {cmd::kEdit, u"F2", false},              {cmd::kDelete, u"Del", true},
      {cmd::kDeleteColumns, u"Ctrl+L", false}, {cmd::kCut, u"Ctrl+X", true},
      {cmd::kCut, u"Shift+Del", true},         {cmd::kCopy, u"Ctrl+C", true},
      {cmd::kCopy, u"Ctrl+Ins", true},         {cmd::kPaste, u"Ctrl+V", true},
      {cmd::kPaste, u"Shift+Ins", true},       {cmd::kCopyCoordinates, u"Alt+C", false},
      {cmd::kPasteCoordinates, u"Alt+V", false}, {cmd::kQueryCoordinates, u"Alt+Q", false},
      {cmd::kQueryAddresses, u"Alt+A", false}, {cmd::kFind, u"Ctrl+F", false},
      {cmd::kFindNext, u"F3", false},          {cmd::kReplace, u"Ctrl+H", false},
      {cmd::kReplaceNext, u"F4", false},       {cmd::kCorrectCoordinates, u"Alt+M", false},
      {cmd::kCheck, u"Ctrl+G", false},         {cmd::kAddFavourite, u"Ctrl+R", false},
      {cmd::kAddItns, u"Alt+X", false},        {cmd::kSelectAll, u"Ctrl+A", false},
      {cmd::kInvertSelection, u"Ctrl+B", false}, {cmd::kMoveUp, u"Ctrl+U", false},
      {cmd::kMoveDown, u"Ctrl+D", false},      {cmd::kChooseBase, u"Ctrl+P", false},
      {cmd::kMyBasePoints, u"Ctrl+M", false},  {cmd::kSortAscending, u"Ctrl+J", false},
      {cmd::kSortDescending, u"Ctrl+K", false}, {cmd::kGoogleMaps, u"F5", false},
      {cmd::kGoogleEarth, u"F6", false},       {cmd::kQuickGpsFix, u"Ctrl+Q", false},
      {cmd::kShowMenuBar, u"Ctrl+Alt+M", false}, {cmd::kShowToolbar, u"Ctrl+Alt+T", false},
      {cmd::kShowStatusBar, u"Ctrl+Alt+S", false}, {cmd::kOptions, u"F12", false},
      {cmd::kAbout, u"F1", false},             {cmd::kContextMenuKey, u"Menu", true},
  };
  return kTable;
}

const std::vector<int>& DefaultToolbar() {
  static const std::vector<int> kDefault = {
      1000, 1001, 1002, 1003, 1004, 0, 1005, 1006, 1007, 1008, 1009, 0, 1010, 1011, 1012, 0,
      1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 0, 1022, 1023, 1024, 1027, 1028, 0,
      1029, 1030, 1031, 1032, 0, 1033, 1034, 1035, 1036, 0, 1039, 1040, 1041, 1042, 1043, 1044, 0,
      1045, 1046, 0, 1047, 1054, 1055, 1057, 0, 1058, 1059, 1060, 1061, 1062};
  return kDefault;
}

const std::vector<int>& ButtonCommands() {
  static const std::vector<int> kButtons = [] {
    std::vector<int> v;
    for (int c : DefaultToolbar())
      if (c != 0) v.push_back(c);
    return v;
  }();
  return kButtons;
}

int ButtonImageOf(int command) {
  const auto& b = ButtonCommands();
  auto it = std::find(b.begin(), b.end(), command);
  return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

std::optional<std::vector<int>> ParseToolbarLayout(std::u16string_view stored) {
  std::vector<int> out;
  std::set<int> placed;
  bool any = false;
  std::size_t i = 0;
  while (i < stored.size()) {
    while (i < stored.size() && stored[i] == u' ') ++i;
    if (i >= stored.size()) break;
    std::size_t j = i;
    long value = 0;
    bool digits = true;
    while (j < stored.size() && stored[j] != u' ') {
      if (stored[j] < u'0' || stored[j] > u'9' || value > 1000) digits = false;
      else value = value * 10 + (stored[j] - u'0');
      ++j;
    }
    i = j;
    if (!digits || value > kSeparatorImage) continue;
    any = true;
    if (value == kSeparatorImage) {
      out.push_back(0);
      continue;
    }
    int command = ButtonCommands()[value];
    if (placed.insert(command).second) out.push_back(command);
  }
  if (!any) return std::nullopt;
  return out;
}

std::u16string FormatToolbarLayout(const std::vector<int>& commands) {
  std::u16string out;
  for (int c : commands) {
    int image = c == 0 ? kSeparatorImage : ButtonImageOf(c);
    if (image < 0) continue;
    if (!out.empty()) out.push_back(u' ');
    for (char ch : std::to_string(image)) out.push_back(static_cast<char16_t>(ch));
  }
  return out;
}

const std::vector<MenuDropDown>& MainMenu() {
  static const std::vector<MenuDropDown> kMenu = {
      {u"Archivo", 13000,
       {1000, 1001, 1002, 1003, 1004, 0, 1005, 1006, 1007, 0, 1008, 1009, 0, 1010, 1011, 1012, 0, 1013}},
      {u"POI", 13001,
       {1014, 1015, 0, 1016, 1017, 1018, 1019, 1020, 1021, 0, 1022, 1023, 1024, 0, 1029, 1030, 1031, 1032, 0,
        1037, 1038, 0, 1039, 1040, 0, 1043, 1044}},
      {u"Posicion", 13002, {1025, 1026, 0, 1027, 1028, 0, 1033, 1034, 0, 1041, 1042, 0, 1035, 1036}},
      {u"Herramientas", 13003,
       {1045, 1046, 1047, 0, 1048, 1049, 1050, 1051, 1052, 1053, 0, 1054, 1055, 1056, 0, 1057}},
      {u"Ayuda", 13004, {1058, 1059, 1060, 1061, 0, 1062}},
  };
  return kMenu;
}

const std::vector<int>& ListViewPopup() {
  static const std::vector<int> kItems = {1016, 1017, 1018, 1019, 1020, 1021, 0,    1022, 1023, 1024, 0,
                                          1025, 1026, 1027, 1028, 0,    1035, 1036, 0,    1039, 1040, 1041,
                                          0,    1045, 1046, 0,    1009};
  return kItems;
}

const std::vector<int>& HeaderPopup() {
  static const std::vector<int> kItems = {1203, 1204, 1205, 0, 1206, 1207, 1208, 0,
                                          1209, 1210, 1211, 1212, 0, 1213, 1214};
  return kItems;
}

const std::vector<int>& ToolbarPopup() {
  static const std::vector<int> kItems = {1050, 1051, 1052, 1053};
  return kItems;
}

std::u16string_view CommandMenuText(int command) { return MenuText(command); }
std::u16string_view CommandHint(int command) { return LoadText(command); }
std::u16string_view CommandLabel(int command) { return LoadText(13000 + command); }

}  // namespace quill
