// Commands reach the window through its handler table: whatever the menus, pop-ups
// and toolbar offer either runs something or stays greyed, and a command that has
// nothing to run leaves the document alone.
#include <QAction>
#include <QToolButton>
#include <set>

#include "shell/command_table.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

class CommandHandlersTest : public GuiTest {
 protected:
  // Three rows with coordinates, the middle one selected, the document modified: most
  // commands' enabling rules say yes.
  void SetUp() override {
    GuiTest::SetUp();
    for (const char16_t* name : {u"Uno", u"Dos", u"Tres"}) {
      const int r = InsertPoiRow(doc(), kAppendRow, name, false);
      SetCoordinateCell(doc(), kColLng, u"-3.5", r, true);
      SetCoordinateCell(doc(), kColLat, u"40.5", r, true);
    }
    doc().journal.SetState(JournalState::NewStep);
    doc().modified = true;
    SelectOnly(1);
  }
  void SelectOnly(int row) {
    ClickCell(row, kColName);
    window_->Tick();
  }
  struct Snapshot {
    std::vector<std::u16string> names;
    std::vector<int> selected;
    bool modified;
    bool can_undo;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    return {Names(doc()), doc().table.SelectedRows(), doc().modified, doc().journal.CanUndo()};
  }
  static std::set<int> OfferedCommands() {
    std::set<int> offered;
    for (const MenuDropDown& drop_down : MainMenu()) offered.insert(drop_down.items.begin(), drop_down.items.end());
    for (const auto* list : {&ListViewPopup(), &quill::HeaderPopup(), &ToolbarPopup(), &DefaultToolbar()}) {
      offered.insert(list->begin(), list->end());
    }
    offered.erase(0);  // separators
    return offered;
  }
};

TEST_F(CommandHandlersTest, EveryOfferedCommandHasAHandlerOrStaysDisabled) {
  for (int command : OfferedCommands()) {
    QAction* action = window_->Action(command);
    ASSERT_NE(action, nullptr) << command;
    if (window_->HasHandler(command)) continue;
    EXPECT_FALSE(action->isEnabled()) << command;
    EXPECT_FALSE(window_->CommandEnabled(command)) << command;
  }
  // The handled ones keep following their enabling rules.
  EXPECT_TRUE(window_->Action(cmd::kDelete)->isEnabled());
  EXPECT_TRUE(window_->Action(cmd::kMoveUp)->isEnabled());
  EXPECT_FALSE(window_->Action(cmd::kRedo)->isEnabled());
}

TEST_F(CommandHandlersTest, CommandsWithoutAHandlerDoNothingWhenTriggered) {
  for (int command : OfferedCommands()) {
    if (window_->HasHandler(command)) continue;
    SCOPED_TRACE(command);
    const Snapshot before = Take();
    window_->Action(command)->trigger();
    window_->RunCommand(command);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window_->ButtonPressed(command));
    EXPECT_TRUE(Take() == before);
  }
}

TEST_F(CommandHandlersTest, KeysRunTheirCommandOnlyWhenItHasAHandler) {
  struct Case {
    const char* what;
    int command;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::vector<int> selected_after;  // when the command has a handler
  };
  const Case cases[] = {
      {"Ctrl+B inverts the selection", cmd::kInvertSelection, Qt::Key_B, Qt::ControlModifier, {0, 2}},
      {"Ctrl+A selects every row", cmd::kSelectAll, Qt::Key_A, Qt::ControlModifier, {0, 1, 2}},
      {"Ctrl+X cuts", cmd::kCut, Qt::Key_X, Qt::ControlModifier, {}},
      {"Ctrl+F finds", cmd::kFind, Qt::Key_F, Qt::ControlModifier, {}},
      {"Ctrl+G checks", cmd::kCheck, Qt::Key_G, Qt::ControlModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectOnly(1);
    const Snapshot before = Take();
    const bool handled = window_->HasHandler(c.command);
    // A key whose command gained its feature is checked by that feature's tests.
    if (handled && c.selected_after.empty()) continue;
    Key(c.key, c.mods);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (handled) {
      EXPECT_EQ(doc().table.SelectedRows(), c.selected_after);
      EXPECT_EQ(Names(doc()), before.names);
    } else {
      EXPECT_TRUE(Take() == before);
    }
  }
}

}  // namespace
}  // namespace quill::app::test
