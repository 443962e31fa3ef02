/*
 * Holds the program's fixed command tables: the accelerator keys, the default toolbar, the main
 * menu drop-downs and the three pop-up menus. Each is built once as a function-local static and
 * returned by reference. A button's image number is its position among the non-separator entries
 * of the default toolbar. The stored toolbar layout is a string of those image numbers, which
 * ParseToolbarLayout reads and FormatToolbarLayout writes.
 */
#include "shell/command_table.h"

#include <algorithm>
#include <set>

#include "core/string_table.h"

namespace quill {

namespace {
// Toolbar labels are string 13000 plus the command number.
constexpr int kToolbarLabelFirst = 13000;
}  // namespace

// Some commands appear under two key strings, such as cut on Ctrl+X and on Shift+Del. The entries
// whose third field is true are the delete, clipboard and context-menu keys.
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

// This list also fixes the button images. Removing or reordering a non-zero entry shifts the image
// numbers of every button after it, so stored layout strings would then name different buttons.
const std::vector<int>& DefaultToolbar() {
  static const std::vector<int> kDefault = {
      cmd::kNew, cmd::kOpen, cmd::kOpenFavourites, cmd::kOpenDevice, cmd::kDumpDevice, 0, cmd::kSave, cmd::kSaveAs, cmd::kSaveDevice, cmd::kImport, cmd::kExport, 0, cmd::kLookUpNames, cmd::kTranslateNames, cmd::kConvertFormats, 0,
      cmd::kUndo, cmd::kRedo, cmd::kAdd, cmd::kInsert, cmd::kCombineColumns, cmd::kEdit, cmd::kDelete, cmd::kDeleteColumns, 0, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kQueryCoordinates, cmd::kQueryAddresses, 0,
      cmd::kFind, cmd::kFindNext, cmd::kReplace, cmd::kReplaceNext, 0, cmd::kCorrectCoordinates, cmd::kCheck, cmd::kAddFavourite, cmd::kAddItns, 0, cmd::kMoveUp, cmd::kMoveDown, cmd::kChooseBase, cmd::kMyBasePoints, cmd::kSortAscending, cmd::kSortDescending, 0,
      cmd::kGoogleMaps, cmd::kGoogleEarth, 0, cmd::kQuickGpsFix, cmd::kFonts, cmd::kBackground, cmd::kOptions, 0, cmd::kHelpMaker, cmd::kHelpForum, cmd::kHelpHomePage, cmd::kHelpMail, cmd::kAbout};
  return kDefault;
}

// Built once from the default toolbar with its separators dropped, so image n is the n-th button
// there: kNew is 0, kDumpDevice is 4 and kSave is 5, because the separator between them takes no
// number.
const std::vector<int>& ButtonCommands() {
  static const std::vector<int> kButtons = [] {
    std::vector<int> v;
    for (int c : DefaultToolbar())
      if (c != 0) v.push_back(c);
    return v;
  }();
  return kButtons;
}

// A linear search over the 51 buttons. Commands that appear only in menus, such as kExit, give -1.
int ButtonImageOf(int command) {
  const auto& b = ButtonCommands();
  auto it = std::find(b.begin(), b.end(), command);
  return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

// Reads tokens separated by one or more spaces. A token with a non-digit, or with a value above
// 51, is skipped and the parse goes on. Every 51 adds a separator, but a button that is already
// placed is dropped when it appears again. For example "0 5 51 0 99" gives kNew, kSave and a
// separator: the second 0 is a repeat and 99 is out of range.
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
      // Once the value passes 1000 the token is marked bad and stops accumulating, so a long run
      // of digits cannot overflow. Such a token is then skipped for being above 51.
      if (stored[j] < u'0' || stored[j] > u'9' || value > 1000) digits = false;
      else value = value * 10 + (stored[j] - u'0');
      ++j;
    }
    i = j;
    if (!digits || value > kSeparatorImage) continue;
    // A lone separator still counts as usable, so "51" returns a one-element layout rather than
    // nullopt. Only empty, blank or wholly invalid text makes the default layout apply.
    any = true;
    if (value == kSeparatorImage) {
      out.push_back(0);
      continue;
    }
    // Here value is between 0 and 50, an index into the 51 buttons.
    int command = ButtonCommands()[value];
    if (placed.insert(command).second) out.push_back(command);
  }
  if (!any) return std::nullopt;
  return out;
}

// Each separator becomes 51 and each button becomes its image number, joined by single spaces.
// Commands without a button image are left out with no gap, so {kNew, 0, kExit, kSave} becomes "0
// 51 5".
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

// Unlike the toolbar, the menus also hold commands that have no button, such as kExit, kSelectAll
// and the toolbar settings.
const std::vector<MenuDropDown>& MainMenu() {
  static const std::vector<MenuDropDown> kMenu = {
      {u"Archivo", msg::kMenuFileHint,
       {cmd::kNew, cmd::kOpen, cmd::kOpenFavourites, cmd::kOpenDevice, cmd::kDumpDevice, 0, cmd::kSave, cmd::kSaveAs, cmd::kSaveDevice, 0, cmd::kImport, cmd::kExport, 0, cmd::kLookUpNames, cmd::kTranslateNames, cmd::kConvertFormats, 0, cmd::kExit}},
      {u"POI", msg::kMenuPoiHint,
       {cmd::kUndo, cmd::kRedo, 0, cmd::kAdd, cmd::kInsert, cmd::kCombineColumns, cmd::kEdit, cmd::kDelete, cmd::kDeleteColumns, 0, cmd::kCut, cmd::kCopy, cmd::kPaste, 0, cmd::kFind, cmd::kFindNext, cmd::kReplace, cmd::kReplaceNext, 0,
        cmd::kSelectAll, cmd::kInvertSelection, 0, cmd::kMoveUp, cmd::kMoveDown, 0, cmd::kSortAscending, cmd::kSortDescending}},
      {u"Posicion", msg::kMenuPositionHint, {cmd::kCopyCoordinates, cmd::kPasteCoordinates, 0, cmd::kQueryCoordinates, cmd::kQueryAddresses, 0, cmd::kCorrectCoordinates, cmd::kCheck, 0, cmd::kChooseBase, cmd::kMyBasePoints, 0, cmd::kAddFavourite, cmd::kAddItns}},
      {u"Herramientas", msg::kMenuToolsHint,
       {cmd::kGoogleMaps, cmd::kGoogleEarth, cmd::kQuickGpsFix, 0, cmd::kShowMenuBar, cmd::kShowToolbar, cmd::kLargeToolbar, cmd::kWrapToolbar, cmd::kToolbarColour, cmd::kCustomiseToolbar, 0, cmd::kFonts, cmd::kBackground, cmd::kShowStatusBar, 0, cmd::kOptions}},
      {u"Ayuda", msg::kMenuHelpHint, {cmd::kHelpMaker, cmd::kHelpForum, cmd::kHelpHomePage, cmd::kHelpMail, 0, cmd::kAbout}},
  };
  return kMenu;
}

const std::vector<int>& ListViewPopup() {
  static const std::vector<int> kItems = {cmd::kAdd, cmd::kInsert, cmd::kCombineColumns, cmd::kEdit, cmd::kDelete, cmd::kDeleteColumns, 0,    cmd::kCut, cmd::kCopy, cmd::kPaste, 0,
                                          cmd::kCopyCoordinates, cmd::kPasteCoordinates, cmd::kQueryCoordinates, cmd::kQueryAddresses, 0,    cmd::kAddFavourite, cmd::kAddItns, 0,    cmd::kMoveUp, cmd::kMoveDown, cmd::kChooseBase,
                                          0,    cmd::kGoogleMaps, cmd::kGoogleEarth, 0,    cmd::kExport};
  return kItems;
}

const std::vector<int>& HeaderPopup() {
  static const std::vector<int> kItems = {cmd::kLngFirst, cmd::kDmsFormat, cmd::kCompassDirection, 0, cmd::kFitColumns, cmd::kClearColumn, cmd::kClearAddresses, 0,
                                          cmd::kShowDistance, cmd::kMetricUnit, cmd::kAdjacentDistances, cmd::kBaseDistances, 0, cmd::kHeaderSortAscending, cmd::kHeaderSortDescending};
  return kItems;
}

const std::vector<int>& ToolbarPopup() {
  static const std::vector<int> kItems = {cmd::kLargeToolbar, cmd::kWrapToolbar, cmd::kToolbarColour, cmd::kCustomiseToolbar};
  return kItems;
}

std::u16string_view CommandMenuText(int command) { return MenuText(command); }
std::u16string_view CommandHint(int command) { return LoadText(command); }
// The hint uses the command number itself as its string id, and the label adds 13000 to it. So
// kNew (1000) has its hint at string 1000 and its label at string 14000.
std::u16string_view CommandLabel(int command) { return LoadText(kToolbarLabelFirst + command); }

}  // namespace quill
