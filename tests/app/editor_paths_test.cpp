// A person's road through the editor: open, sort, edit a cell, undo and redo, add,
// delete and drag rows, import, save and close. Each test checks the document and
// the file on disk, not the widgets.
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "app/status_panel.h"
#include "core/coordinates.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

// The names are out of order and one is lowercase, and the latitudes rise from row to row (40.1,
// 40.2, 40.3), so sorts by name and by latitude give different orders.
const std::vector<Poi> kThree = {{"Bravo", -3.5, 40.1}, {"alfa", -3.6, 40.2}, {"Charlie", -3.7, 40.3}};

class EditorPaths : public GuiTest {
 protected:
  // Writes the three rows to tres.ov2, opens the file as if it were named on the command line, and
  // returns its path.
  QString OpenThree() {
    const QString file = Path(QStringLiteral("tres.ov2"));
    WriteOv2File(file, kThree);
    window_->OpenAtStartUp(file);
    return file;
  }
};

TEST_F(EditorPaths, OpensTheFileNamedOnTheCommandLine) {
  OpenThree();
  ASSERT_EQ(doc().table.RowCount(), 3);
  EXPECT_EQ(view()->model()->rowCount(), 3);
  EXPECT_EQ(Cell(0, kColName), u"Bravo");
  EXPECT_FALSE(doc().modified);
  window_->Tick();
  // The title is checked after Tick, which refreshes it.
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("tres - Quillmap"));
}

TEST_F(EditorPaths, TwoClicksOnAHeaderSortBothWays) {
  OpenThree();
  // Nombre is the current column after an open, so its first click turns the last
  // direction (ascending) round.
  ClickHeader(kColName);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Charlie", u"Bravo", u"alfa"}));
  EXPECT_EQ(header()->sortIndicatorSection(), kColName);
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);
  ClickHeader(kColName);
  // Ascending order puts "alfa" before "Bravo", so the name sort ignores case.
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"alfa", u"Bravo", u"Charlie"}));
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_TRUE(doc().modified);
  // Another column sorts in the last direction.
  ClickHeader(kColLat);
  // Latitude sorts ascending, the last direction used: 40.1 Bravo, 40.2 alfa, 40.3 Charlie.
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Bravo", u"alfa", u"Charlie"}));
  EXPECT_EQ(header()->sortIndicatorSection(), kColLat);
}

TEST_F(EditorPaths, TypedLatitudeIsStoredUndoneAndRedone) {
  OpenThree();
  const std::u16string before = Cell(1, kColLat);
  DoubleClickCell(1, kColLat);
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(window_->cell_editor()->Column(), kColLat);
  Type(QStringLiteral("40 25 30 N"));
  Key(Qt::Key_Return);
  EXPECT_FALSE(window_->cell_editor()->IsOpen());
  // 40 25 30 N is 40 + 25/60 + 30/3600 = 40.425 degrees, written in the document's display format.
  const std::u16string expected = FormatCoordinate(doc().display, Axis::Lat, 40.425);
  EXPECT_EQ(Cell(1, kColLat), expected);
  EXPECT_TRUE(doc().modified);
  window_->Tick();
  // The asterisk after the name shows that the document is modified.
  EXPECT_TRUE(window_->windowTitle().startsWith(QStringLiteral("tres*")));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, kColLat), before);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, kColLat), expected);
}

TEST_F(EditorPaths, RefusedCoordinateKeepsTheEditorOpen) {
  OpenThree();
  DoubleClickCell(0, kColLng);
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  // Pasted text passes the typing filter; the commit refuses it.
  window_->cell_editor()->line_edit()->setText(QStringLiteral("200"));
  QString seen;
  // The answer is armed before Return, because the refusal message opens during the commit.
  AnswerMessageBox(QMessageBox::Ok, &seen);
  Key(Qt::Key_Return);
  EXPECT_TRUE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(seen, Q(LoadText(14222)));
  // Esc throws the refused text away, so the document is never modified.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(window_->cell_editor()->IsOpen());
  EXPECT_FALSE(doc().modified);
}

TEST_F(EditorPaths, EnterAddsARowNamedThenTabToTheCoordinates) {
  OpenThree();
  view()->setFocus();
  // Return on the table appends a row and opens the editor on it at once, so the count is already
  // 4.
  Key(Qt::Key_Return);
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(doc().table.RowCount(), 4);
  Type(QStringLiteral("Delta"));
  Key(Qt::Key_Tab);  // Lat comes before Lng on screen
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(window_->cell_editor()->Column(), kColLat);
  Type(QStringLiteral("41.5"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(window_->cell_editor()->Column(), kColLng);
  Type(QStringLiteral("-4.25"));
  Key(Qt::Key_Return);
  EXPECT_FALSE(window_->cell_editor()->IsOpen());
  EXPECT_EQ(Cell(3, kColName), u"Delta");
  // Both 41.5 and -4.25 are exact in binary, so an exact comparison is enough.
  EXPECT_EQ(ParseCoordinate(Cell(3, kColLat)), 41.5);
  EXPECT_EQ(ParseCoordinate(Cell(3, kColLng)), -4.25);

  // Esc on a new, unnamed row takes it away again.
  Key(Qt::Key_Return);
  ASSERT_TRUE(window_->cell_editor()->IsOpen());
  Key(Qt::Key_Escape);
  // The row added by Return and left unnamed by Esc is removed, so the count goes back to 4.
  EXPECT_EQ(doc().table.RowCount(), 4);
}

TEST_F(EditorPaths, DeleteKeyRemovesTheSelectedRows) {
  OpenThree();
  ClickCell(0, kColName);
  // Ctrl adds row 2 to the selection without dropping row 0.
  ClickCell(2, kColName, Qt::ControlModifier);
  EXPECT_EQ(doc().table.SelectedCount(), 2);
  Key(Qt::Key_Delete);
  // Rows 0 and 2 (Bravo and Charlie) are deleted together, and only alfa remains.
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"alfa"}));
  EXPECT_EQ(view()->model()->rowCount(), 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Bravo", u"alfa", u"Charlie"}));
}

// Drags the selected rows from a cell to a point, holding `mods` (Ctrl copies).
void DragRows(PoiTableView* view, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods) {
  QWidget* vp = view->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 4; ++step) {
    // Moves in four equal steps, so the drag passes through points a quarter, a half and three
    // quarters of the way before reaching the target.
    const QPoint p = from + (to - from) * step / 4;
    // Each move reports the left button as held and carries the modifiers.
    QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &move);
  }
  // The release carries the modifiers as well, so Ctrl is seen as a copy when the drop happens.
  QTest::mouseRelease(vp, Qt::LeftButton, mods, to);
}

TEST_F(EditorPaths, DraggingRowsMovesOrCopiesThem) {
  OpenThree();
  ClickCell(0, kColName);
  const QRect last = view()->visualRect(view()->model()->index(2, kColName));
  // One pixel above the bottom edge of the last row's name cell, so the drop lands after the last
  // row.
  const QPoint below_last(last.center().x(), last.bottom() - 1);
  // Onto its own place: refused, nothing changes.
  const QRect first = view()->visualRect(view()->model()->index(0, kColName));
  // Dropping Bravo just above the bottom edge of its own row is refused.
  DragRows(view(), CellCenter(0, kColName), QPoint(first.center().x(), first.bottom() - 1), Qt::NoModifier);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Bravo", u"alfa", u"Charlie"}));
  EXPECT_FALSE(doc().modified);

  DragRows(view(), CellCenter(0, kColName), below_last, Qt::NoModifier);
  EXPECT_FALSE(view()->Dragging());
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"alfa", u"Charlie", u"Bravo"}));
  EXPECT_TRUE(doc().modified);
  EXPECT_EQ(view()->model()->rowCount(), 3);

  ClickCell(0, kColName);
  // Ctrl copies alfa to the end, so the table grows to four rows, and undo takes the copy away.
  DragRows(view(), CellCenter(0, kColName), below_last, Qt::ControlModifier);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"alfa", u"Charlie", u"Bravo", u"alfa"}));
  EXPECT_EQ(view()->model()->rowCount(), 4);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"alfa", u"Charlie", u"Bravo"}));
}

TEST_F(EditorPaths, ImportAppendsTheFileChosenInTheDialog) {
  OpenThree();
  const QString other = Path(QStringLiteral("otro.ov2"));
  WriteOv2File(other, {{"Eco", 2.1, 41.4}, {"Fox", 2.2, 41.5}});
  AnswerFileDialog(other);
  view()->setFocus();
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(doc().table.RowCount(), 5);
  EXPECT_EQ(Cell(4, kColName), u"Fox");
  // The two imported rows are the ones left selected.
  EXPECT_EQ(doc().table.SelectedCount(), 2);
  EXPECT_TRUE(doc().modified);
  // The document keeps its own name.
  EXPECT_EQ(window_->file_state().title, u"tres");
}

TEST_F(EditorPaths, SaveThenUndoThenSaveAgain) {
  const QString file = OpenThree();
  // Deletes alfa, so the first save writes two rows.
  ClickCell(1, kColName);
  Key(Qt::Key_Delete);
  view()->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(doc().modified);
  EXPECT_EQ(Names(*ReadBack(file)), (std::vector<std::u16string>{u"Bravo", u"Charlie"}));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(doc().modified);
  // After the undo the document is modified again, and 1005, the command run as Guardar below, is
  // enabled.
  EXPECT_TRUE(window_->Action(1005)->isEnabled());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(doc().modified);
  EXPECT_EQ(Names(*ReadBack(file)), (std::vector<std::u16string>{u"Bravo", u"alfa", u"Charlie"}));
}

TEST_F(EditorPaths, ClosingAsksToSaveAndSavesOnYes) {
  const QString file = OpenThree();
  ClickCell(2, kColName);
  Key(Qt::Key_Delete);

  // Cancel refuses the close, and the file on disk still has all three rows.
  AnswerMessageBox(QMessageBox::Cancel);
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(ReadBack(file)->table.RowCount(), 3);

  QString seen;
  AnswerMessageBox(QMessageBox::Yes, &seen);
  EXPECT_TRUE(window_->close());
  // Only the part of message 14215 before its first % placeholder is compared, and the document
  // name is checked apart.
  EXPECT_TRUE(seen.startsWith(Q(LoadText(14215)).section(QLatin1Char('%'), 0, 0))) << seen.toStdString();
  EXPECT_TRUE(seen.contains(QStringLiteral("tres"))) << seen.toStdString();
  EXPECT_EQ(Names(*ReadBack(file)), (std::vector<std::u16string>{u"Bravo", u"alfa"}));
}

TEST_F(EditorPaths, StatusBarShowsCountsAndReadyAfterACommand) {
  OpenThree();
  ClickCell(1, kColName);
  window_->Tick();
  StatusPanel* status = window_->status_panel();
  // The figures follow from clicking the second of three rows with that one row selected.
  EXPECT_EQ(status->CountsText(), QStringLiteral("  POI  2 - 1 / 3  "));
  // Setting the reset flag and ticking replaces the status message with text 13100.
  doc().status_reset = true;
  window_->Tick();
  EXPECT_EQ(status->MessageText().trimmed(), Q(LoadText(13100)));
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

// Sends a drag-enter and then a drop at the centre of the widget, carrying the paths as local-file
// URLs. sendEvent delivers both events at once, so the mime data on the stack is still alive while
// they are handled.
void DropFiles(QWidget* target, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  mime.setUrls(urls);
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

TEST_F(EditorPaths, DroppedFilesOpenOneOrAreTurnedAway) {
  const QString file = Path(QStringLiteral("soltado.ov2"));
  WriteOv2File(file, kThree);
  DropFiles(window_.get(), {file});
  EXPECT_EQ(doc().table.RowCount(), 3);
  EXPECT_EQ(window_->file_state().title, u"soltado");

  QString seen;
  AnswerMessageBox(QMessageBox::Ok, &seen);
  // Two files dropped at once bring message 14295.
  DropFiles(window_.get(), {file, file});
  EXPECT_EQ(seen, Q(LoadText(14295)));

  const QString other = Path(QStringLiteral("notas.doc"));
  // The file content is a valid ov2 with no rows, but its name ends in .doc.
  WriteOv2File(other, {});
  AnswerMessageBox(QMessageBox::Ok, &seen);
  DropFiles(window_.get(), {other});
  EXPECT_TRUE(seen.startsWith(Q(LoadText(14479)).section(QLatin1Char('%'), 0, 0).trimmed())) << seen.toStdString();
  // The document dropped first keeps its title after both refused drops.
  EXPECT_EQ(window_->file_state().title, u"soltado");
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(EditorPaths, DuplicateNamesAskWithDialog6000) {
  // Name checking is turned on before the open, so the duplicate question comes up while the file
  // loads.
  doc().display.check_name = true;
  const QString file = Path(QStringLiteral("repetidos.ov2"));
  WriteOv2File(file, {{"Casa", -3.5, 40.1}, {"Casa", -3.6, 40.2}, {"Casa", -3.7, 40.3}, {"Otra", -3.8, 40.4}});
  QString title, dropped;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    EXPECT_TRUE(box->text().contains(QStringLiteral("Casa")));
    // A second answer is armed inside the handler, because a message with the count of dropped
    // rows follows the question.
    AnswerMessageBox(QMessageBox::Ok, &dropped);  // the count of dropped rows comes next
    for (QAbstractButton* b : box->buttons()) {
      // The drop-all button is found by its loaded caption.
      if (b->text() == Q(LoadDialogText(dlg::kDuplicateDropAll))) b->click();
    }
  });
  window_->OpenAtStartUp(file);
  EXPECT_EQ(title, Q(LoadDialogText(dlg::kDuplicateTitle)));
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Casa", u"Otra"}));
  // Three rows named Casa become one, so 2 rows are dropped, and that number is filled into
  // message 14214.
  EXPECT_EQ(dropped, Q(FormatMessage(14214, {2LL})));
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(EditorPaths, EnterAndEscLeaveTheEditedRowSelectedForTheNextKey) {
  // The same path is run for both keys, and each pass opens the file again.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    OpenThree();
    DoubleClickCell(1, kColName);
    ASSERT_TRUE(window_->cell_editor()->IsOpen());
    Type(QStringLiteral("Delta"));
    Key(key);
    ASSERT_FALSE(window_->cell_editor()->IsOpen());
    EXPECT_EQ(doc().table.SelectedCount(), 1);
    EXPECT_TRUE(doc().table.IsSelected(1));
    ASSERT_EQ(view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view()->selectionModel()->selectedRows().front().row(), 1);
    // Del acts on that row at once.
    Key(Qt::Key_Delete);
    // After either key, Delete removes the row in position 1 (alfa or Delta), which leaves Bravo
    // and Charlie.
    EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Bravo", u"Charlie"}));
    // The modified flag is cleared, so the next pass opens the file from an unmodified document.
    doc().modified = false;
  }
}

TEST_F(EditorPaths, UndoShowsItsTextFocusesTheTableAndCentresTheRestoredRow) {
  std::vector<Poi> many;
  // 300 rows with different latitudes, 40.000 to 40.299, so one row is far below the first screen.
  for (int i = 0; i < 300; ++i) many.push_back({"P" + std::to_string(i), -3.5, 40.0 + i / 1000.0});
  const QString file = Path(QStringLiteral("muchos.ov2"));
  WriteOv2File(file, many);
  window_->OpenAtStartUp(file);
  ASSERT_EQ(doc().table.RowCount(), 300);
  view()->scrollTo(view()->model()->index(250, 0));
  ClickCell(250, kColName);
  Key(Qt::Key_Delete);
  ASSERT_EQ(doc().table.RowCount(), 299);
  // The view is scrolled back to the top and focus is moved away, so the checks after 1014 show
  // that the command both scrolls and focuses.
  view()->scrollToTop();
  window_->status_panel()->setFocus();
  ASSERT_NE(window_->focusWidget(), view());

  // Command 1014 must bring P250 back at index 250.
  window_->RunCommand(1014);
  ASSERT_EQ(Cell(250, kColName), u"P250");
  const QRect shown = view()->visualRect(view()->model()->index(250, 0));
  // Centred, not merely scrolled to the edge as a current row would be.
  EXPECT_LE(std::abs(shown.center().y() - view()->viewport()->height() / 2), shown.height());
  EXPECT_EQ(window_->status_panel()->MessageText().trimmed(), Q(LoadText(13119)).trimmed());
  EXPECT_EQ(window_->focusWidget(), view());
  // No override cursor may be left once the command ends.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Command 1015 deletes the row again, back to 299, and its own status text 13120 is shown.
  window_->RunCommand(1015);
  EXPECT_EQ(doc().table.RowCount(), 299);
  EXPECT_EQ(window_->status_panel()->MessageText().trimmed(), Q(LoadText(13120)).trimmed());
}

TEST_F(EditorPaths, UndoAndRedoOfTheDistanceColumnShowAndHideIt) {
  OpenThree();
  ASSERT_TRUE(view()->isColumnHidden(kColDistance));
  // Command 1209 shows the hidden distance column, and 1014 and 1015 then hide it and show it
  // again.
  window_->RunCommand(1209);
  ASSERT_FALSE(view()->isColumnHidden(kColDistance));
  window_->RunCommand(1014);
  EXPECT_TRUE(view()->isColumnHidden(kColDistance));
  window_->RunCommand(1015);
  EXPECT_FALSE(view()->isColumnHidden(kColDistance));
}

}  // namespace
}  // namespace quill::app::test

namespace quill::app::test {
namespace {

TEST_F(EditorPaths, SavingLeavesReadyInTheStatusBarNotItsProgress) {
  OpenThree();
  ClickCell(1, kColName);
  Key(Qt::Key_Delete);
  window_->RunCommand(1005);  // Guardar
  ASSERT_FALSE(doc().modified);
  window_->Tick();
  // After the save and a Tick the status shows text 13100, not the save's progress message.
  EXPECT_EQ(window_->status_panel()->MessageText().trimmed(), Q(LoadText(13100)).trimmed());
}

}  // namespace
}  // namespace quill::app::test
