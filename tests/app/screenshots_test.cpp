// Pictures of the window, the cell editor and each dialog for a person to look at.
// Runs only when QUILLMAP_SHOT_DIR names a folder (under xvfb-run, not in ctest).
#include <QDir>
#include <QMenuBar>
#include <QProcess>

#include "app/status_panel.h"
#include "shell/dialog_texts.h"
#include "tests/app/screen_shots.h"

namespace quill::app::test {
namespace {

using Screenshots = ScreenshotTest;

// The steps run in one sequence, and each relies on the state the step before left behind: the
// open document, the selected row, and the settings the commands changed.
TEST_F(Screenshots, WindowEditorAndDialogs) {
  // A file named by QUILLMAP_SHOT_FILE is opened in place of the three-row sample written here.
  const QString big = qEnvironmentVariable("QUILLMAP_SHOT_FILE");
  if (!big.isEmpty()) {
    window_->OpenAtStartUp(big);
  } else {
    const QString file = Path(QStringLiteral("muestra.ov2"));
    WriteOv2File(file, {{"Puerta del Sol>+34 91 000 0000", -3.70379, 40.41678},
                        {"Alcazar de Toledo", -4.02263, 39.85787},
                        {"Giralda", -5.99251, 37.38614}});
    window_->OpenAtStartUp(file);
  }
  window_->Tick();
  Shot(QStringLiteral("01-window"));

  // Clicking the name first selects row 1; the double-click on its latitude then opens the cell
  // editor for the picture, and Escape leaves it.
  ClickCell(1, kColName);
  DoubleClickCell(1, kColLat);
  Shot(QStringLiteral("02-cell-editor"));
  Key(Qt::Key_Escape);

  // Each ShootModal is armed before the command whose dialog it waits for: when that dialog turns
  // modal the hook shoots the screen and closes it, which lets RunCommand return.
  ShootModal(QStringLiteral("03-combine-6006"));
  window_->RunCommand(1018);
  ShootModal(QStringLiteral("04-delete-columns-6007"));
  window_->RunCommand(1021);
  ShootModal(QStringLiteral("06-open-dialog"));
  window_->RunCommand(1008);

  // The distance column with its base marker.
  window_->RunCommand(1209);
  window_->Tick();
  Shot(QStringLiteral("07-distance-column"));
  ClickCell(1, kColName);
  ShootModal(QStringLiteral("05-my-base-points-6012"), [](QWidget* w) {
    // An entry to show: the selected row added to the list.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->text() == Q(LoadDialogText(dlg::kBasePointsAdd))) b->click();
    }
  });
  window_->RunCommand(1042);
  ClickHeader(kColLat);
  // A popup runs its own loop inside sendEvent or exec, so the timer is started before it; when it
  // fires it shoots the open popup and closes it so the call returns, and does nothing if no popup
  // is up.
  QTimer::singleShot(300, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ShootScreen(ShotFolder(), QStringLiteral("09-header-popup"));
      popup->close();
    }
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, HeaderCenter(kColLat), header()->viewport()->mapToGlobal(HeaderCenter(kColLat)));
  QApplication::sendEvent(header()->viewport(), &menu);
  QTimer::singleShot(300, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ShootScreen(ShotFolder(), QStringLiteral("10-table-popup"));
      popup->close();
    }
  });
  QContextMenuEvent table_menu(QContextMenuEvent::Mouse, CellCenter(1, kColName), view()->viewport()->mapToGlobal(CellCenter(1, kColName)));
  QApplication::sendEvent(view()->viewport(), &table_menu);

  ShootModal(QStringLiteral("11-options-6014"));
  window_->RunCommand(1057);
  ShootModal(QStringLiteral("12-customise-toolbar"));
  window_->RunCommand(1053);
  ShootModal(QStringLiteral("13-about"));
  window_->RunCommand(1062);
  // Small toolbar, then the File menu open.
  window_->RunCommand(1050);
  window_->Tick();
  Shot(QStringLiteral("14-small-toolbar"));
  window_->RunCommand(1050);
  QTimer::singleShot(400, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ShootScreen(ShotFolder(), QStringLiteral("15-file-menu"));
      popup->close();
    }
  });
  // The first menu-bar entry's menu opens at the bar's left edge just below it, while the 400 ms
  // timer set just before is still pending.
  window_->menuBar()->actions().first()->menu()->exec(window_->menuBar()->mapToGlobal(QPoint(4, window_->menuBar()->height())));
  QTimer::singleShot(400, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ShootScreen(ShotFolder(), QStringLiteral("16-poi-menu"));
      popup->close();
    }
  });
  window_->menuBar()->actions()[1]->menu()->exec(window_->menuBar()->mapToGlobal(QPoint(60, window_->menuBar()->height())));

  // A camera document's speed cell opens a drop-down list.
  doc().kind = DocumentKind::Cameras;
  DoubleClickCell(2, kColPhone);
  Shot(QStringLiteral("17-drop-down-editor"));
  Key(Qt::Key_Escape);
  doc().kind = DocumentKind::Plain;

  // Deleting a row marks the document modified, which the save-prompt picture needs; the flag is
  // cleared once that dialog has been shot and closed.
  ClickCell(0, kColName);
  Key(Qt::Key_Delete);
  ShootModal(QStringLiteral("08-save-prompt"));
  window_->RunCommand(1000);
  doc().modified = false;
}

}  // namespace
}  // namespace quill::app::test
