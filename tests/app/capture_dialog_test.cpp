// Screen captures from the window: command 1004's dialog against fake devices of both
// kinds on 127.0.0.1, driven by clicks and keys.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "app/capture_commands.h"
#include "app/capture_dialog.h"
#include "app/qt_platform.h"
#include "app/status_panel.h"
#include "device/capture_bitmap.h"
#include "shell/command_table.h"
#include "support/capture_device.h"
#include "support/capture_pictures.h"
#include "support/file_bytes.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

using quill::test::Bitmap;
using quill::test::CaptureDevice;
using quill::test::Png;
using quill::test::ReadFileBytes;

// Replaces a spin box's text by typing, as a person does in its edit field.
void TypeInto(QSpinBox* spin, const QString& text) {
  // Selecting all first makes the typed keys replace the whole value instead of adding to it; a
  // spin box without its inner line edit fails the test here.
  auto* edit = spin->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class CaptureDialogTest : public GuiTest {
 protected:
  // Points the capture command at the fake device through QUILLMAP_DEVICE_URL, hands the modal
  // CaptureDialog to `act`, and unsets the variable afterward so later tests do not reach this
  // device.
  void Run(CaptureDevice& device, std::function<void(CaptureDialog*)> act) {
    qputenv("QUILLMAP_DEVICE_URL", device.Url().c_str());
    bool seen = false;
    // Armed before the command starts, since the dialog opens modally from inside
    // RunCaptureCommand; `seen` shows that the dialog really came up.
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<CaptureDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      seen = true;
      act(dialog);
    });
    QtPrompter prompter(window_.get(), nullptr);
    RunCaptureCommand({window_.get(), &prompter, window_->status_panel(), Path(QStringLiteral("quillmap.ini")), {}});
    qunsetenv("QUILLMAP_DEVICE_URL");
    EXPECT_TRUE(seen);
  }
};

TEST_F(CaptureDialogTest, CopiesTheChosenCapturesAtHalfSizeIntoANewFolder) {
  EXPECT_TRUE(window_->HasHandler(cmd::kDumpDevice));
  // The list puts "second" at item 0, so selecting item 1 below chooses "first", the only capture
  // written.
  CaptureDevice device(2, {{"first", "17/03/2012 09:05", Png(480, 272)}, {"second", "18/03/2012 10:00", Png(480, 272)}});
  const QString folder = Path(QStringLiteral("shots/new"));
  QString done_text;
  Run(device, [&](CaptureDialog* dialog) {
    QTreeWidget* list = dialog->capture_list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("second"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("18/03/2012 10:00"));
    EXPECT_FALSE(dialog->delete_all_button()->isEnabled()) << "a live-screendump device deletes nothing";
    // OK waits for both a folder and a selected capture.
    EXPECT_FALSE(dialog->ok_button()->isEnabled());
    QTest::keyClicks(dialog->folder_field(), folder);
    list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dialog->ok_button()->isEnabled());

    dialog->specify_size_box()->click();
    // Keeping the ratio on the 480 x 272 capture, width 240 gives height 272 * 240 / 480 = 136.
    dialog->keep_ratio_box()->click();
    TypeInto(dialog->width_box(), QStringLiteral("240"));
    EXPECT_EQ(dialog->height_box()->value(), 136);
    EXPECT_EQ(dialog->result_size_label()->text(), QStringLiteral("240 x 136"));
    // BMP output is why the result is read back as first.bmp and measured with BitmapNativeSize.
    dialog->format_list()->setCurrentIndex(kCaptureFormatBmp);

    // the folder is missing: asked, made; then the count
    WhenModal([&](QWidget* box) {
      auto* question = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text(), Text(msg::kCreateTargetFolderQuestion));
      // Arms OK for the message that follows the question, the converted count, and keeps its text
      // in done_text before the question itself is answered.
      AnswerMessageBox(QMessageBox::Ok, &done_text);
      QTest::mouseClick(question->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  });
  // One file converted, since only "first" was selected.
  EXPECT_EQ(done_text, Q(FormatMessage(msg::kConvertedCount, {1})));
  const std::string written = ReadFileBytes((folder + QStringLiteral("/first.bmp")).toStdString());
  EXPECT_EQ(BitmapNativeSize(written), (ImageSize{240, 136}));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/second.bmp")));
}

TEST_F(CaptureDialogTest, APixelCountOutOfRangeIsRefusedAndTheDialogStays) {
  // A single 320 x 240 capture, and the output folder is made beforehand, unlike the first test.
  CaptureDevice device(1, {{"shot", "", Bitmap(320, 240)}});
  QDir().mkpath(Path(QStringLiteral("out")));
  QString refused;
  Run(device, [&](CaptureDialog* dialog) {
    dialog->folder_field()->setText(Path(QStringLiteral("out")));
    QTest::keyClicks(dialog->folder_field(), QStringLiteral(" "));
    dialog->capture_list()->selectAll();
    dialog->specify_size_box()->click();
    EXPECT_EQ(dialog->width_box()->value(), 320) << "the screen's size measured on the capture";
    // 5000 is past the 16 to 4096 pixels that the refusal names; OK on that message is armed
    // before the click.
    TypeInto(dialog->width_box(), QStringLiteral("5000"));
    AnswerMessageBox(QMessageBox::Ok, &refused);
    QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    // The dialog stays open with the refused width selected for retyping, so reject closes it.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->width_box()->findChild<QLineEdit*>()->hasSelectedText()) << "back at the refused field";
    dialog->reject();
  });
  EXPECT_EQ(refused, Q(FormatMessage(msg::kBadPixels, {16, 4096})));
  // Nothing is written after a refusal.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out/shot.bmp"))));
}

TEST_F(CaptureDialogTest, DeleteAllAsksThenListsAgain) {
  CaptureDevice device(1, {{"a", "", Bitmap(8, 8)}, {"b", "", Bitmap(8, 8)}});
  int dialogs = 0;
  // `act` runs twice: the first dialog deletes, and the question's handler arms WhenModal again so
  // the refreshed dialog reaches `act`, where the second call finds it empty with Delete All
  // disabled and rejects it.
  std::function<void(CaptureDialog*)> act = [&](CaptureDialog* dialog) {
    ++dialogs;
    if (dialogs == 2) {
      EXPECT_EQ(dialog->capture_list()->topLevelItemCount(), 0);
      EXPECT_FALSE(dialog->delete_all_button()->isEnabled());
      dialog->reject();
      return;
    }
    ASSERT_TRUE(dialog->delete_all_button()->isEnabled());
    WhenModal([&](QWidget* box) {
      auto* question = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text(), Text(msg::kDeleteAllFilesQuestion));
      // the refreshed dialog comes next
      WhenModal([&](QWidget* w) { act(qobject_cast<CaptureDialog*>(w)); });
      QTest::mouseClick(question->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->delete_all_button(), Qt::LeftButton);
  };
  Run(device, act);
  EXPECT_EQ(dialogs, 2);
  const auto targets = device.Targets();
  // The fake device's targets include /dumps/delete, showing that the confirmed deletion reached
  // it.
  EXPECT_NE(std::find(targets.begin(), targets.end(), "/dumps/delete"), targets.end());
}

}  // namespace
}  // namespace quill::app::test
