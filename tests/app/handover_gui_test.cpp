// Rows dragged from one window into another, the route editor reached from the
// window, and the dialogs of device names and favourites, driven as a person would.
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>

#include "app/bus_link.h"
#include "app/favourites_browser.h"
#include "app/handover_drag.h"
#include "app/name_query_dialog.h"
#include "app/translate_folder_dialog.h"
#include "core/undo_redo.h"
#include "gui_fixture.h"
#include "net/unix_instance_bus.h"
#include "shell/command_table.h"
#include "tests/support/route_editor_peer.h"

namespace quill::app::test {
namespace {

// Processes events in slices of up to 20 ms until `done` holds or 3 s have passed. The result
// comes from one more call of `done`, so a timeout gives false.
bool ProcessUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Two windows side by side: window_ is the drag source with rows Uno, Dos and Tres, and target_
// holds A and B. Each window has its own ini file and .ov2 file in the temporary directory.
class HandoverGuiTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    target_ = std::make_unique<MainWindow>(Path(QStringLiteral("target.ini")));
    target_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(target_.get()));
    const QString source_file = Path(QStringLiteral("source.ov2"));
    // Poi values are name, longitude, latitude.
    WriteOv2File(source_file, {{"Uno", 1, 40}, {"Dos", 2, 41}, {"Tres", 3, 42}});
    ASSERT_TRUE(window_->dispatch().OpenPath(U(source_file)));
    const QString target_file = Path(QStringLiteral("target.ov2"));
    WriteOv2File(target_file, {{"A", 5, 45}, {"B", 6, 46}});
    ASSERT_TRUE(target_->dispatch().OpenPath(U(target_file)));
  }
  // Does for the second window what GuiTest::TearDown does for window_, before the base fixture
  // runs.
  void TearDown() override {
    target_->document().modified = false;
    target_.reset();
    GuiTest::TearDown();
  }

  // Selects source rows 0 and 2 by clicking, and returns what a drag of them offers.
  std::unique_ptr<QMimeData> DragFirstAndThird() {
    // A click, then a Ctrl-click, leaves rows 0 and 2 selected.
    ClickCell(0, kColName);
    ClickCell(2, kColName, Qt::ControlModifier);
    // The drag helper is found by its object name. MakeMimeData gives what a real drag would
    // carry, without starting a platform drag loop. The unique_ptr takes ownership of it.
    auto* drag = window_->findChild<HandoverDrag*>(QStringLiteral("handoverDrag"));
    EXPECT_NE(drag, nullptr);
    return std::unique_ptr<QMimeData>(drag->MakeMimeData());
  }

  // Enters the target's table, moves over the lower half of `row` and drops there.
  Qt::DropAction DropOnTarget(const QMimeData* data, int row, Qt::KeyboardModifiers mods, bool* entered) {
    PoiTableView* view = target_->table_view();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // The point is three quarters down the cell, in its lower half. For example, a cell with top 0
    // and height 20 gives y = 15. The drop tests show rows going in after that row.
    const QPoint point(cell.center().x(), cell.top() + cell.height() * 3 / 4);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Shift proposes a move and no modifier proposes a copy, as a real drag would.
    const Qt::DropAction proposed = (mods & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, mods);
    enter.setDropAction(proposed);
    QApplication::sendEvent(view->viewport(), &enter);
    *entered = enter.isAccepted();
    // If the target refuses the enter event, no move or drop is sent and the result is
    // IgnoreAction.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, mods);
    move.setDropAction(proposed);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(QPointF(point), actions, data, Qt::LeftButton, mods);
    drop.setDropAction(proposed);
    QApplication::sendEvent(view->viewport(), &drop);
    // The action the target settled on, or IgnoreAction if it did not accept the drop.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  // Tells the source how the drag ended. A move makes the source delete the dragged rows.
  void FinishSourceDrag(Qt::DropAction action) {
    window_->findChild<HandoverDrag*>(QStringLiteral("handoverDrag"))->Finish(action);
  }

  std::unique_ptr<MainWindow> target_;
};

TEST_F(HandoverGuiTest, ShiftDropMovesRowsToTheInsertionMarkAndTheSourceDeletesThemUndoably) {
  auto data = DragFirstAndThird();
  EXPECT_FALSE(data->hasText());  // only our windows and the route editor take it
  bool entered = false;
  const Qt::DropAction action = DropOnTarget(data.get(), 0, Qt::ShiftModifier, &entered);
  EXPECT_TRUE(entered);
  EXPECT_EQ(action, Qt::MoveAction);
  FinishSourceDrag(action);

  // Dropped on the lower half of row 0, the rows go in at row 1 in their old order, and the new
  // rows become the selection.
  EXPECT_EQ(Names(target_->document()), (std::vector<std::u16string>{u"A", u"Uno", u"Tres", u"B"}));
  EXPECT_EQ(target_->document().table.SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(target_->document().table.GetCell(2, kColLng), u"3.00000");
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Dos"}));
  // The deletion in the source can be undone.
  Undo(doc());
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres"}));
}

TEST_F(HandoverGuiTest, PlainDropCopiesAndTheSourceKeepsItsRows) {
  auto data = DragFirstAndThird();
  bool entered = false;
  // The lower half of row 1, the last row, puts the rows after B.
  const Qt::DropAction action = DropOnTarget(data.get(), 1, {}, &entered);
  EXPECT_EQ(action, Qt::CopyAction);
  FinishSourceDrag(action);
  EXPECT_EQ(Names(target_->document()), (std::vector<std::u16string>{u"A", u"B", u"Uno", u"Tres"}));
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres"}));
}

TEST_F(HandoverGuiTest, BusyOrNonPlainTargetRefusesTheDropAndAMoveDeletesNothing) {
  struct Case {
    const char* what;
    bool busy;
    DocumentKind kind;
  } cases[] = {{"target runs a command", true, DocumentKind::Plain},
               {"target holds a phonebook", false, DocumentKind::Phonebook}};
  // Each case takes a fresh drag, which clicks the rows again.
  for (const Case& c : cases) {
    auto data = DragFirstAndThird();
    Document& target_doc = target_->document();
    // The kind is saved and put back right after the drop, so later cases and TearDown see the
    // original document.
    const DocumentKind kind = target_doc.kind;
    target_doc.kind = c.kind;
    // The BusyScope marks the target busy only for the drop. command.reset() ends it.
    std::optional<BusyScope> command;
    if (c.busy) command.emplace(target_doc.busy);
    // `entered` starts true, so the check below proves the target set it false.
    bool entered = true;
    const Qt::DropAction action = DropOnTarget(data.get(), 0, Qt::ShiftModifier, &entered);
    command.reset();
    target_doc.kind = kind;
    EXPECT_FALSE(entered) << c.what;
    EXPECT_EQ(action, Qt::IgnoreAction) << c.what;
    // The source finishes with IgnoreAction, so it deletes nothing even though Shift was held.
    FinishSourceDrag(action);
    EXPECT_EQ(Names(target_doc), (std::vector<std::u16string>{u"A", u"B"})) << c.what;
    EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres"})) << c.what;
  }
}

TEST_F(HandoverGuiTest, RouteEditorOnTheBusIsOfferedTheSelectedRows) {
  ASSERT_NE(window_->bus_link()->bus(), nullptr);
  // A peer on the default bus folder that answers as a ready route editor.
  testing::RouteEditorPeer peer(DefaultInstanceBusFolder(), testing::RouteEditorPeer::Behaviour::kReady);
  ClickCell(1, kColName);
  // The window looks for the route editor every few ticks.
  EXPECT_TRUE(ProcessUntil([&] {
    window_->Tick();
    return window_->CommandEnabled(cmd::kAddItns);
  }));
  window_->RunCommand(cmd::kAddItns);
  const auto received = peer.received();
  // Exactly one message holding one row: the selected Dos, with its latitude written with five
  // decimals.
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].size(), 1u);
  EXPECT_EQ(received[0][0].texts[kColName], u"Dos");
  EXPECT_EQ(received[0][0].texts[kColLat], u"41.00000");
}

TEST_F(HandoverGuiTest, RowsTheRouteEditorSendsGoInBeforeTheSelection) {
  ASSERT_NE(target_->bus_link()->bus(), nullptr);
  testing::RouteEditorPeer peer(DefaultInstanceBusFolder(), testing::RouteEditorPeer::Behaviour::kReady);
  PoiTableView* view = target_->table_view();
  // Selects B in the target. Rows coming from the route editor go in before it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
  BlockRecord poi;
  poi.texts[kColName] = u"Ruta";
  poi.texts[kColLng] = u"7.00000";
  poi.texts[kColLat] = u"47.00000";
  // Sends one record straight to the target's bus id.
  peer.SendRows(target_->bus_link()->bus()->Id(), HandoverLayout::kNamePosition,
                EncodeHandoverLayout({poi}, HandoverLayout::kNamePosition));
  // The test waits until the peer receives a confirmation. By then the row is in, between A and B.
  EXPECT_TRUE(ProcessUntil([&] { return !peer.confirmations().empty(); }));
  EXPECT_EQ(Names(target_->document()), (std::vector<std::u16string>{u"A", u"Ruta", u"B"}));
  EXPECT_TRUE(target_->document().modified);
}

// The table takes rows from other windows; files dropped on it still reach the window.
TEST_F(HandoverGuiTest, FileDroppedOnTheTableStillOpens) {
  const QString file = Path(QStringLiteral("soltado.ov2"));
  WriteOv2File(file, {{"Suelto", 1, 1}});
  // The mime data holds only a file URL, not rows.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(file)});
  QWidget* viewport = target_->table_view()->viewport();
  const QPoint at(viewport->width() / 2, viewport->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  // The target now holds just the file's row and A and B are gone, so the drop opened the file
  // instead of inserting rows.
  EXPECT_EQ(Names(target_->document()), (std::vector<std::u16string>{u"Suelto"}));
}

TEST_F(HandoverGuiTest, OpenDialogShowsTheDeviceNameOfWhatIsTyped) {
  QString label, preview;
  // The name is typed into the file dialog, and the label and the preview are read through their
  // object names before the dialog is cancelled.
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Ruta }J+O.ov2"));
    label = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
    preview = dialog->findChild<QLabel*>(QStringLiteral("tomtomNamePreview"))->text();
    dialog->reject();
  });
  doc().modified = false;
  window_->RunCommand(cmd::kOpen);
  EXPECT_EQ(label, QStringLiteral("Windows nombre:"));
  EXPECT_EQ(preview, QString::fromUtf16(u"Ruta 中.ov2"));
}

TEST_F(HandoverGuiTest, TranslateFolderRenamesInTheChosenDirectionAndReportsTheCount) {
  QDir(dir_.path()).mkpath(QStringLiteral("device"));
  const QString folder = Path(QStringLiteral("device"));
  // One file named in the device form, which the dialog must rename.
  WriteOv2File(folder + QString::fromUtf16(u"/中.ov2"), {{"x", 1, 1}});
  QString seen;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<TranslateFolderDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->SetFolder(folder);
    QTest::mouseClick(dialog->from_tomtom_button(), Qt::LeftButton);
    // Armed before OK is clicked, so the report box that OK brings up is answered with Ok and its
    // text is captured.
    AnswerMessageBox(QMessageBox::Ok, &seen);
    QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  });
  window_->RunCommand(cmd::kTranslateNames);
  EXPECT_EQ(seen, QStringLiteral("Transladar 1 ficheros/carpeta"));
  // The file now exists under its translated name.
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/}J+O.ov2")));
}

TEST_F(HandoverGuiTest, NameQueryFieldsFollowWhatIsTyped) {
  QString file_name, tomtom_name;
  // Typing in either field must update the other. Each result is captured before the next edit.
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<NameQueryDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->tomtom_field(), QStringLiteral("Ruta "));
    // The character is sent as a key event that carries only text, because it has no Qt::Key code.
    QTest::sendKeyEvent(QTest::Click, dialog->tomtom_field(), Qt::Key_unknown, QString::fromUtf16(u"中"), {});
    file_name = dialog->file_field()->text();
    dialog->file_field()->clear();
    QTest::keyClicks(dialog->file_field(), QStringLiteral("}BJO.ov2"));
    tomtom_name = dialog->tomtom_field()->text();
    dialog->reject();
  });
  window_->RunCommand(cmd::kLookUpNames);
  EXPECT_EQ(file_name, QStringLiteral("Ruta }J+O"));
  EXPECT_EQ(tomtom_name, QString::fromUtf16(u"€.ov2"));
}

TEST_F(HandoverGuiTest, FavouritesBrowserConfirmsOnlyAFolderWithTheFileAndOpensIt) {
  // A fixture folder that holds the favourites file.
  const QString device = QStringLiteral(QUILL_TEST_DATA_DIR "/../device/fixtures/favourites");
  bool ok_without_file = true, ok_with_file = false;
  WhenModal([&](QWidget* w) {
    auto* browser = qobject_cast<FavouritesBrowser*>(w);
    ASSERT_NE(browser, nullptr);
    // The temporary directory lacks the file, so OK must be disabled there and enabled for the
    // fixture folder.
    browser->SetFolder(dir_.path());
    ok_without_file = browser->ok_button()->isEnabled();
    browser->SetFolder(device);
    ok_with_file = browser->ok_button()->isEnabled();
    // With the home option checked, Home appears among the rows that are opened.
    browser->include_home_box()->setChecked(true);
    QTest::mouseClick(browser->ok_button(), Qt::LeftButton);
  });
  doc().modified = false;
  window_->RunCommand(cmd::kOpenFavourites);
  EXPECT_FALSE(ok_without_file);
  EXPECT_TRUE(ok_with_file);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Office", u"Home", u"Recent"}));
  // The favourites open with no file path and are shown under their own title.
  EXPECT_TRUE(window_->file_state().path.empty());
  EXPECT_EQ(window_->file_state().title, u"Favorites");
}

}  // namespace
}  // namespace quill::app::test
