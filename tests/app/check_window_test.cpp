// Check POIs driven through the window: the dialog, a group, Borrar and its undo,
// Continuar, and the results following the table.
#include <QCheckBox>
#include <QTableView>

#include "app/check_results_window.h"
#include "gui_fixture.h"
#include "shell/command_table.h"

namespace quill::app::test {
namespace {

class CheckWindow : public GuiTest {
 protected:
  // Runs command 1034 answering its dialog with only the near check, threshold 0 m.
  void RunNearCheck() {
    WhenModal([](QWidget* w) {
      w->findChild<QCheckBox*>(QStringLiteral("checkSimilar"))->setChecked(false);
      w->findChild<QCheckBox*>(QStringLiteral("checkEmpty"))->setChecked(false);
      QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("checkNear")), Qt::LeftButton);
      w->findChild<QLineEdit*>(QStringLiteral("checkNumber"))->setText(QStringLiteral(" 0 "));
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("checkOk")), Qt::LeftButton);
    });
    window_->RunCommand(cmd::kCheck);
  }
  CheckResultsWindow* Results() {
    auto* w = window_->findChild<CheckResultsWindow*>();
    return w && w->isVisible() ? w : nullptr;
  }
  QStringList Listed() {
    QStringList names;
    QAbstractItemModel* m = Results()->list()->model();
    for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, kColName).data().toString();
    return names;
  }
  void SelectListed(int line) { Results()->list()->selectRow(line); }
  void Press(const char* button) {
    QTest::mouseClick(Results()->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
  }
};

TEST_F(CheckWindow, GroupsBorrarUndoContinuarAndTableDeletes) {
  const QString file = Path(QStringLiteral("near.ov2"));
  WriteOv2File(file, {{"Uno", 1, 1}, {"Dos", 1, 1}, {"Lejos", 30, 30}, {"Tres", 5, 5}, {"Cuatro", 5, 5}});
  window_->OpenAtStartUp(file);
  ASSERT_EQ(doc().table.RowCount(), 5);

  RunNearCheck();
  ASSERT_NE(Results(), nullptr);
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
  QAbstractItemModel* listed = Results()->list()->model();
  EXPECT_TRUE(listed->index(0, kColDistance).data().toString().isEmpty()) << "the base has no distance";
  EXPECT_FALSE(listed->index(1, kColDistance).data().toString().isEmpty());
  EXPECT_FALSE(doc().busy.busy()) << "the program is free while a group is shown";

  // "&Ir A" puts the table on the chosen POI.
  SelectListed(1);
  Press("checkGoTo");
  EXPECT_EQ(doc().table.SelectedRows(), std::vector<int>{1});

  // "&Borrar" takes the POI out of the table and the list; one undo brings it back.
  Press("checkDelete");
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Uno", u"Lejos", u"Tres", u"Cuatro"}));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("Uno")});
  window_->RunCommand(cmd::kUndo);
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Uno", u"Dos", u"Lejos", u"Tres", u"Cuatro"}));
  EXPECT_FALSE(window_->CommandEnabled(cmd::kUndo)) << "the undo went past the Borrar";

  // The next group: the first click on the name header sorts it ascending.
  Press("checkContinue");
  ASSERT_NE(Results(), nullptr);
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Tres"), QStringLiteral("Cuatro")}));
  QHeaderView* list_header = Results()->list()->horizontalHeader();
  QTest::mouseClick(list_header->viewport(), Qt::LeftButton, {},
                    QPoint(list_header->sectionViewportPosition(kColName) + 5, list_header->height() / 2));
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Cuatro"), QStringLiteral("Tres")}));

  // Deleting from the table takes the item out of the results too.
  ClickCell(3, kColName);
  window_->RunCommand(cmd::kDelete);
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("Cuatro")});

  // No further group: the run ends with its message and no window stays.
  QString seen;
  AnswerMessageBox(QMessageBox::Ok, &seen);
  Press("checkContinue");
  EXPECT_EQ(seen, Text(msg::kCheckFinished));
  QTest::qWait(0);
  EXPECT_EQ(Results(), nullptr);
}

}  // namespace
}  // namespace quill::app::test
