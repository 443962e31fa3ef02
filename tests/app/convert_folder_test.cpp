// Converting a folder from the window: the browser with its places, the direction,
// the overwrite question, the count, and the choices remembered for the next run.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>

#include <cstdlib>

#include "app/convert_folder_dialog.h"
#include "gui_fixture.h"
#include "shell/command_table.h"

namespace quill::app::test {
namespace {

// A KML document holding one placemark, whose name is filled in through %1 by QString::arg; every
// file built from it has the same point, so only the name tells the converted files apart.
const char kKml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
    "<Placemark><name>%1</name><Point><coordinates>-3.70379,40.41678,0</coordinates></Point></Placemark>\n"
    "</Document></kml>\n";

// Writes the text in binary mode, so no line endings are translated, and replaces any file already
// at the path.
void WriteText(const QString& path, const QString& text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text.toStdString();
}

// Searches every push button under the widget and returns the first one whose caption matches
// exactly, or nullptr; a message-box button is found here by its loaded caption, not by its role.
QPushButton* ButtonWithText(QWidget* box, const QString& text) {
  for (QPushButton* b : box->findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

class ConvertFolderTest : public GuiTest {
 protected:
  // The drive variable and the device/pois folder are set up before GuiTest::SetUp, so both are
  // already there while the base fixture builds the window.
  void SetUp() override {
    ::setenv("QUILLMAP_DRIVES", Path(QStringLiteral("device")).toUtf8().constData(), 1);
    QDir(dir_.path()).mkpath(QStringLiteral("device/pois"));
    GuiTest::SetUp();
  }
  // The variable is removed only after the base teardown, so later tests do not see the fake
  // drive.
  void TearDown() override {
    GuiTest::TearDown();
    ::unsetenv("QUILLMAP_DRIVES");
  }
  // The pois folder inside the fake drive, under the fixture's temporary directory.
  QString Folder() const { return Path(QStringLiteral("device/pois")); }
};

TEST_F(ConvertFolderTest, ConvertsFromTheToolbarAskingOnceForAllExistingTargets) {
  WriteText(Folder() + "/a.kml", QString(kKml).arg("Uno"));
  WriteText(Folder() + "/b.kml", QString(kKml).arg("Dos"));
  // Both targets exist already with an old placemark, so each conversion meets an existing file
  // and the overwrite question comes up.
  WriteOv2File(Folder() + "/a.ov2", {{"Viejo", 1, 2}});
  WriteOv2File(Folder() + "/b.ov2", {{"Viejo", 1, 2}});
  const QString title = window_->WindowTitleText();

  bool drive_listed = false;
  int questions = 0;
  QString result;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ConvertFolderDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // The first run offers "Convertir a" with the first format.
    EXPECT_TRUE(dialog->convert_to_button()->isChecked());
    EXPECT_TRUE(dialog->target_list()->isEnabled());
    // The places list must show the folder named by QUILLMAP_DRIVES, under the name of its last
    // part, "device".
    drive_listed = !dialog->places()->findItems(QStringLiteral("device"), Qt::MatchExactly).isEmpty();
    dialog->SetFolder(Folder());
    // Choosing the Ov2 direction disables the target list.
    QTest::mouseClick(dialog->to_ov2_button(), Qt::LeftButton);
    EXPECT_FALSE(dialog->target_list()->isEnabled());
    // The handler for the overwrite question is armed before OK is pressed, because the question
    // opens while the conversion runs inside that click.
    WhenModal([&](QWidget* box) {
      ++questions;
      EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), Folder() + "/a.ov2");
      // The next box is the result: the same timer would also catch a second question.
      WhenModal([&](QWidget* last) {
        auto* message = qobject_cast<QMessageBox*>(last);
        ASSERT_NE(message, nullptr);
        result = message->text();
        // A question about b.ov2 would land here first, and counting it makes the questions check
        // below fail.
        if (result == Folder() + "/b.ov2") ++questions;
        message->done(0);
      });
      // Yes-to-all answers for both files, so b.ov2 is overwritten without a second question.
      QTest::mouseClick(ButtonWithText(box, Q(LoadDialogText(dlg::kExistsYesToAll))), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  window_->Action(cmd::kConvertFormats)->trigger();

  EXPECT_TRUE(drive_listed);
  // One question for two existing targets shows that yes-to-all covered the second file.
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(result, QStringLiteral("Convertidos 2 ficheros"));
  // The old placemark is gone from each target, and each holds only the name from its own KML.
  EXPECT_EQ(Names(*ReadBack(Folder() + "/a.ov2")), std::vector<std::u16string>{u"Uno"});
  EXPECT_EQ(Names(*ReadBack(Folder() + "/b.ov2")), std::vector<std::u16string>{u"Dos"});
  // The open document is not touched.
  EXPECT_EQ(doc().table.RowCount(), 0);
  EXPECT_FALSE(doc().modified);
  EXPECT_EQ(window_->WindowTitleText(), title);

  // The next run starts where this one ended; a cancelled dialog changes nothing.
  std::ifstream ini(Path(QStringLiteral("quillmap.ini")).toStdString());
  // The whole ini file is read into one string, so the saved section can be searched as text.
  const std::string saved((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  // The folder, the Ov2 direction as 1 and target 0 must appear in this order as the whole start
  // of the section.
  EXPECT_NE(saved.find("[Convert Folder]\nFolder=" + Folder().toStdString() + "\nTo Ov2=1\nTarget=0\n"),
            std::string::npos)
      << saved;
  QString reopened_folder;
  bool reopened_to_ov2 = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ConvertFolderDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    reopened_folder = dialog->Folder();
    // The second run must open in Ov2 mode, with the target list disabled, as the first run left
    // it.
    reopened_to_ov2 = dialog->to_ov2_button()->isChecked() && !dialog->target_list()->isEnabled();
    // Switching the direction back inside the dialog must not be saved, because the dialog is
    // cancelled next.
    dialog->convert_to_button()->click();
    EXPECT_TRUE(dialog->target_list()->isEnabled());
    dialog->target_list()->hidePopup();
    dialog->reject();
  });
  window_->Action(cmd::kConvertFormats)->trigger();
  EXPECT_EQ(reopened_folder, Folder());
  EXPECT_TRUE(reopened_to_ov2);
  std::ifstream again(Path(QStringLiteral("quillmap.ini")).toStdString());
  // The ini is byte for byte the same after the cancelled run.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), saved);
}

}  // namespace
}  // namespace quill::app::test
