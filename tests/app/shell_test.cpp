// The shell around the table: command enabling in menus and toolbar, the stored
// toolbar layout, the status bar's counts and clock, and the options dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialog>
#include <QListWidget>
#include <QToolBar>

#include "app/status_panel.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/settings_path.h"
#include "shell/command_table.h"
#include "shell/options_dialog_state.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

// Fixture over the running window with helpers that append rows, read an action's state after a
// tick, and read the toolbar back as command ids.
class Shell : public GuiTest {
 protected:
  // Appends n rows named Punto at -3.5, 40.5 through the document functions rather than through
  // commands, so tests get rows with valid coordinates without opening a file.
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      const int r = InsertPoiRow(doc(), kAppendRow, u"Punto", false);
      SetCoordinateCell(doc(), kColLng, u"-3.5", r, true);
      SetCoordinateCell(doc(), kColLat, u"40.5", r, true);
    }
    doc().journal.SetState(JournalState::NewStep);
  }
  // The window is ticked first so its actions reflect the document as the test just left it before
  // isEnabled is read.
  bool Enabled(int command) {
    window_->Tick();
    return window_->Action(command)->isEnabled();
  }
  // Walks the bar's actions in order and maps each to the command whose action it is, with 0 for a
  // separator; an action tied to no command in ButtonCommands adds nothing.
  std::vector<int> ToolbarCommands() {
    std::vector<int> out;
    auto* bar = window_->findChild<QToolBar*>(QStringLiteral("toolbar"));
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) {
        out.push_back(0);
        continue;
      }
      for (int c : ButtonCommands()) {
        if (window_->Action(c) == a) out.push_back(c);
      }
    }
    return out;
  }
};

// Each case sets rows, kind, base flag and selection directly on the document and checks only the
// commands it lists, leaving the rest untested for that case.
TEST_F(Shell, CommandsFollowTheTable) {
  struct Case {
    const char* what;
    int rows;
    int selected;
    bool temporary_base;
    DocumentKind kind;
    std::vector<std::pair<int, bool>> expect;
  };
  const Case cases[] = {
      {"no rows", 0, -1, false, DocumentKind::Plain,
       {{1016, true}, {1006, false}, {1020, false}, {1019, false}, {1043, false}, {1037, false}}},
      {"one selected row", 1, 0, false, DocumentKind::Plain,
       {{1006, true}, {1019, true}, {1020, true}, {1017, true}, {1039, false}, {1040, false}, {1009, true}}},
      {"only the temporary base row", 1, 0, true, DocumentKind::Plain, {{1006, false}, {1040, false}, {1043, false}}},
      {"a phonebook", 3, 1, false, DocumentKind::Phonebook,
       {{1203, false}, {1209, false}, {1033, false}, {1018, false}, {1039, true}}},
      {"a camera document", 3, 2, false, DocumentKind::Cameras,
       {{1018, false}, {1033, true}, {1040, false}, {1039, true}, {1043, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->RunCommand(1000);
    AddRows(c.rows);
    doc().kind = c.kind;
    doc().base_is_temporary = c.temporary_base;
    if (c.selected >= 0) {
      doc().table.SetSelected(c.selected, true);
      doc().table.SetFocused(c.selected);
    }
    for (const auto& [command, enabled] : c.expect) EXPECT_EQ(Enabled(command), enabled) << command;
  }
  window_->RunCommand(1000);
}

TEST_F(Shell, StoredToolbarLayoutRoundTrip) {
  // The window is destroyed before the profile is written, and a new one is made from that file,
  // so the layout checked is the one the window reads at start.
  window_.reset();
  Profile profile;
  const QString ini = Path(QStringLiteral("quillmap.ini"));
  profile.Load(PathFromText(U(ini)));
  // The stored text 0 51 5 must come back as 1000, a separator, 1005, as the check below expects.
  WriteToolbarButtons(profile, std::u16string(u"0 51 5"));
  ASSERT_TRUE(profile.Save(PathFromText(U(ini))));
  window_ = std::make_unique<MainWindow>(ini);
  window_->show();
  EXPECT_EQ(ToolbarCommands(), (std::vector<int>{1000, 0, 1005}));

  // Customising: remove the separator, add Open after Save; each change is stored.
  WhenModal([](QWidget* w) {
    auto* current = w->findChild<QListWidget*>(QStringLiteral("current"));
    auto* available = w->findChild<QListWidget*>(QStringLiteral("available"));
    // Row 1 starts as the separator; once it is removed row 1 holds 1005, and insert puts the
    // entry chosen in the available list, the one with data 1001, after it, giving 1000, 1005,
    // 1001.
    current->setCurrentRow(1);
    w->findChild<QPushButton*>(QStringLiteral("remove"))->click();
    current->setCurrentRow(1);
    for (int i = 0; i < available->count(); ++i) {
      if (available->item(i)->data(Qt::UserRole).toInt() == 1001) available->setCurrentRow(i);
    }
    w->findChild<QPushButton*>(QStringLiteral("insert"))->click();
    static_cast<QDialog*>(w)->accept();
  });
  window_->RunCommand(1053);
  EXPECT_EQ(ToolbarCommands(), (std::vector<int>{1000, 1005, 1001}));
  Profile saved;
  saved.Load(PathFromText(U(ini)));
  // The customised bar is stored at once as 0 5 1, read back through a fresh load of the profile.
  EXPECT_EQ(ReadToolbarButtons(saved), std::optional<std::u16string>(u"0 5 1"));

  // Reset puts the default toolbar back and forgets the stored layout.
  WhenModal([](QWidget* w) {
    w->findChild<QPushButton*>(QStringLiteral("reset"))->click();
    static_cast<QDialog*>(w)->accept();
  });
  window_->RunCommand(1053);
  EXPECT_EQ(ToolbarCommands(), DefaultToolbar());
  saved.Load(PathFromText(U(ini)));
  EXPECT_FALSE(ReadToolbarButtons(saved).has_value());
}

TEST_F(Shell, CountsAndClockTexts) {
  // With -1 as the first argument the first figure still shows 0, and the text keeps two spaces at
  // each end.
  EXPECT_EQ(StatusPanel::CountsTextFor(-1, 0, 5), QStringLiteral("  POI  0 - 0 / 5  "));
  StatusPanel* status = window_->status_panel();
  // SetClock takes a 24-hour hour and shows 12-hour time after AM or PM: 9:05 stays 9:05 AM, hour
  // 0 shows as 12, and 21 shows as 9 PM; a minute below ten gets a leading zero, as 5 shows 05.
  status->SetClock(9, 5, false);
  EXPECT_EQ(status->ClockText(), QStringLiteral("  AM 9:05  "));
  status->SetClock(0, 30, false);
  EXPECT_EQ(status->ClockText(), QStringLiteral("  AM 12:30  "));
  status->SetClock(21, 7, false);
  EXPECT_EQ(status->ClockText(), QStringLiteral("  PM 9:07  "));
}

TEST_F(Shell, OptionsDialogAppliesThroughTheCommands) {
  AddRows(3);
  ASSERT_FALSE(doc().display.show_distance);
  ASSERT_TRUE(window_->status_panel()->isVisible());
  // The hook ticks the distance and status-bar boxes and presses OK; F12 brings up the dialog, and
  // the checks follow each change to the document, the view, the status panel and the stored
  // option.
  WhenModal([](QWidget* w) {
    w->findChild<QCheckBox*>(QStringLiteral("box5558"))->click();  // Ver columna Distancia
    w->findChild<QCheckBox*>(QStringLiteral("box5565"))->click();  // Ver barra de estado
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->text() == Q(LoadDialogText(dlg::kOk))) b->click();
    }
  });
  Key(Qt::Key_F12);
  EXPECT_TRUE(doc().display.show_distance);
  EXPECT_EQ(doc().base_row, 0);  // as command 1209 does
  EXPECT_FALSE(view()->isColumnHidden(kColDistance));
  EXPECT_FALSE(window_->status_panel()->isVisible());
  EXPECT_FALSE(window_->settings().option(kShowStatusBar));
}

// What the dialog shows at OK is in force afterwards, also where the command that
// would apply a box is unavailable.
TEST_F(Shell, OptionsDialogKeepsEveryChange) {
  struct Case {
    const char* what;
    DocumentKind kind;
    std::vector<int> clicked;
  };
  // every holds each option index, so the last case clicks every box the dialog has enabled.
  std::vector<int> every(kOptionCount);
  for (int f = 0; f < kOptionCount; ++f) every[f] = f;
  const Case cases[] = {
      {"coordinate form and unit in a phonebook", DocumentKind::Phonebook, {kLngFirst, kDmsFormat, kMetricUnit}},
      {"toolbar look with the toolbar hidden at once", DocumentKind::Plain,
       {kLargeToolbar, kWrapToolbar, kShowToolbar}},
      {"every box", DocumentKind::Plain, every},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->RunCommand(1000);
    doc().kind = c.kind;
    // Each box's state at OK, read after the clicks; the options in force afterwards must equal it
    // whether a box was clicked, skipped or left alone.
    std::array<bool, kOptionCount> shown{};
    int changed = 0;
    WhenModal([&](QWidget* w) {
      const auto box = [w](int f) {
        return w->findChild<QCheckBox*>(QStringLiteral("box%1").arg(opt::kBoxIds[f]));
      };
      for (int f : c.clicked) {
        // A disabled box is skipped and not counted, so changed holds only the clicks that were
        // made.
        if (!box(f)->isEnabled()) continue;
        box(f)->click();
        ++changed;
      }
      for (int f = 0; f < kOptionCount; ++f) shown[f] = box(f)->isChecked();
      for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == Q(LoadDialogText(dlg::kOk))) b->click();
      }
    });
    window_->RunCommand(cmd::kOptions);
    // At least three clicks, or every one listed when fewer are, must have landed, so a case can't
    // pass with all its boxes disabled.
    EXPECT_GE(changed, int(std::min<std::size_t>(c.clicked.size(), 3)));
    const OptionValues now = CurrentOptionValues(window_->settings(), doc().display);
    for (int f = 0; f < kOptionCount; ++f) EXPECT_EQ(now.option(OptionFlag(f)), shown[f]) << "option " << f;
  }
}

TEST_F(Shell, OptionsDialogRefusesAnEmptyFileCount) {
  QString seen;
  // Emptying the field and pressing OK must bring up a message box while the dialog stays open;
  // the message-box hook is armed before the click, records the text and answers OK, and the
  // dialog is then rejected so the command returns.
  WhenModal([&seen](QWidget* w) {
    auto* count = w->findChild<QLineEdit*>(QStringLiteral("fileCount"));
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    AnswerMessageBox(QMessageBox::Ok, &seen);
    QPushButton* ok = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->text() == Q(LoadDialogText(dlg::kOk))) ok = b;
    }
    ok->click();
    EXPECT_TRUE(w->isVisible());
    static_cast<QDialog*>(w)->reject();
  });
  window_->RunCommand(1057);
  EXPECT_EQ(seen, Q(LoadText(14250)));
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(Shell, PumpingWithTheEscTestTakesEscAndDropsOtherKeys) {
  StatusPanel* status = window_->status_panel();
  QLineEdit probe(window_.get());
  probe.show();
  probe.setFocus();
  // The letter is posted, not sent, so it waits in the queue for PumpMessages with its Esc test to
  // consume.
  QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_FALSE(status->PumpMessages(true));
  QCoreApplication::processEvents();
  EXPECT_EQ(probe.text(), QString());  // the letter is not delivered later
  QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(status->PumpMessages(true));
}

TEST_F(Shell, PhonebookRowsTakeTheirIconFromTheDropDown) {
  window_->RunCommand(1000);
  doc().kind = DocumentKind::Phonebook;
  view()->setFocus();
  Key(Qt::Key_Return);  // add a row: the name first
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  Type(QStringLiteral("Ana"));
  Key(Qt::Key_Tab);  // Lng and Lat are skipped in a phonebook
  EXPECT_EQ(window_->cell_editor()->Column(), kColPhone);
  Type(QStringLiteral("+34 600"));
  Key(Qt::Key_Tab);
  ASSERT_EQ(window_->cell_editor()->Column(), kColComment);
  // After Tab leaves the phone cell, the comment cell opens as a drop-down starting at Defecto;
  // choosing Casa and pressing Return commits it and closes the editor, and the new row then holds
  // all three values.
  QComboBox* list = window_->cell_editor()->combo_box();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->currentText(), QStringLiteral("Defecto"));
  list->setCurrentIndex(list->findText(QStringLiteral("Casa")));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(Cell(0, kColName), u"Ana");
  EXPECT_EQ(Cell(0, kColPhone), u"+34 600");
  EXPECT_EQ(Cell(0, kColComment), u"Casa");
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(Shell, ColourFontImageAndAboutDialogsOpenAndCancel) {
  const std::uint32_t colour = window_->settings().toolbar_bkgnd;
  // Each of the four commands must bring up a modal that the hook sees; a QDialog is rejected, and
  // afterwards the toolbar colour and the font background flag must be as before.
  for (int command : {1052, 1054, 1055, 1062}) {
    SCOPED_TRACE(command);
    bool shown = false;
    WhenModal([&shown](QWidget* w) {
      shown = true;
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    });
    window_->RunCommand(command);
    EXPECT_TRUE(shown);
  }
  EXPECT_EQ(window_->settings().toolbar_bkgnd, colour);
  EXPECT_FALSE(window_->settings().font.use_background);
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(Shell, StartWritesTheProfileSectionAndKeepsLastNotify) {
  // The window goes first so the profile written next is what a new window finds at start: a
  // foreign Product and a Last Notify of 1234.
  window_.reset();
  const auto ini = PathFromText(U(Path(QStringLiteral("quillmap.ini"))));
  Profile before;
  before.WriteString(u"Profile", u"Product", u"Otro");
  before.WriteInt(u"Profile", u"Last Notify", 1234);
  ASSERT_TRUE(before.Save(ini));
  window_ = std::make_unique<MainWindow>(Path(QStringLiteral("quillmap.ini")));

  Profile after;
  ASSERT_TRUE(after.Load(ini));
  // Start rewrites Product to Quillmap and fills the four identity keys, but Last Notify keeps the
  // value it had.
  EXPECT_EQ(after.Find(u"Profile", u"Product"), std::optional<std::u16string>(u"Quillmap"));
  for (const char16_t* key : {u"Version", u"Company", u"Written by", u"Translated by"}) {
    EXPECT_FALSE(after.GetString(u"Profile", key, u"").empty()) << QString::fromUtf16(key).toStdString();
  }
  EXPECT_EQ(after.GetInt(u"Profile", u"Last Notify", 0), 1234);
}

}  // namespace
}  // namespace quill::app::test
