// QuickGPSfix from the window: the command opens dialog 6013, which finds the device
// among the drives, downloads from a service on 127.0.0.1 and installs the files.
#include <QLabel>
#include <QRadioButton>

#include "app/ephemeris_dialog.h"
#include "app/status_panel.h"
#include "shell/command_table.h"
#include "support/cabinet_maker.h"
#include "support/file_bytes.h"
#include "support/loopback_server.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

using quill::test::MakeCabinet;
using quill::test::ReadFileBytes;
using quill::test::WriteFileBytes;

// Fixture for the QuickGPSfix dialog: each test gets a loopback server that serves one cabinet,
// environment variables that point the dialog at that server, and a drive list that holds only a
// folder inside the temporary directory.
class EphemerisDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Only a GET of this path is answered. The cabinet's lto.dat holds "fresh", so a test can tell
    // a real install from the "stale" bytes it writes beforehand.
    server_.Handle("GET", "/download/Ephemeris.cab", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(MakeCabinet({{"lto.dat", "fresh"}, {"ee_meta.txt", "meta"}}), "application/octet-stream");
    });
    // The variables are set before the command runs and TearDown unsets them, so they do not leak
    // into later tests in the same process.
    qputenv("QUILLMAP_EPHEMERIS_URL", server_.Url("").c_str());
    qputenv("QUILLMAP_DRIVES", Path(QStringLiteral("device")).toUtf8());
    QDir().mkpath(Path(QStringLiteral("device")));
  }
  void TearDown() override {
    qunsetenv("QUILLMAP_EPHEMERIS_URL");
    qunsetenv("QUILLMAP_DRIVES");
    GuiTest::TearDown();
  }
  std::string Device(const char* file) const { return Path(QStringLiteral("device/ephem/")).toStdString() + file; }

  // Runs the command; `act` gets the dialog once its machine has come to rest.
  void RunDialog(std::function<void(EphemerisDialog*)> act) {
    // WhenModal only polls for a modal window, so a dialog that never opened would otherwise pass
    // silently; `seen` makes that case fail.
    bool seen = false;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<EphemerisDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      // The command's button stays pressed while the dialog is up. After RunCommand returns, the
      // checks below require it released and the busy bar gone.
      EXPECT_TRUE(window_->ButtonPressed(cmd::kQuickGpsFix));
      seen = true;
      act(dialog);
      // Closes the dialog if `act` left it open, so RunCommand's modal loop ends and the test can
      // go on.
      if (dialog->isVisible()) dialog->reject();
    });
    window_->RunCommand(cmd::kQuickGpsFix);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(window_->ButtonPressed(cmd::kQuickGpsFix));
    EXPECT_FALSE(window_->status_panel()->ProgressVisible());
  }
  static void WaitForRest(EphemerisDialog* dialog) {
    // Polls at most 100 times, 50 ms apart, so about 5 s in all, and stops as soon as the state is
    // no longer busy. If it is still busy at the limit, it returns anyway and the following
    // expectations fail.
    for (int i = 0; i < 100 && dialog->state().busy(); ++i) QTest::qWait(50);
  }

  quill::test::LoopbackServer server_;
};

TEST_F(EphemerisDialogTest, UpdatesTheRecognisedDeviceAndOffersToClose) {
  // An old file on the device, which the install must overwrite.
  WriteFileBytes(Device("lto.dat"), "stale");
  RunDialog([&](EphemerisDialog* dialog) {
    // Checked before WaitForRest, while the machine is still running.
    EXPECT_TRUE(window_->status_panel()->ProgressVisible()) << "busy bar while the machine runs";
    WaitForRest(dialog);
    EXPECT_EQ(dialog->status_label()->text(), Text(msg::kEphemerisUpdated));
    EXPECT_EQ(dialog->cancel_button()->text(), Text(msg::kCloseButton));
    EXPECT_TRUE(dialog->cancel_button()->isEnabled());
    EXPECT_FALSE(dialog->retry_button()->isEnabled());
    EXPECT_FALSE(window_->status_panel()->ProgressVisible());
    QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
  });
  EXPECT_EQ(ReadFileBytes(Device("lto.dat")), "fresh");
}

// No lto.dat is written beforehand, so the chip is reported unknown and the user must pick the
// folder and the locate option before saving.
TEST_F(EphemerisDialogTest, WithoutADeviceTheUserChoosesFolderAndChip) {
  RunDialog([&](EphemerisDialog* dialog) {
    WaitForRest(dialog);
    EXPECT_EQ(dialog->status_label()->text(), Text(msg::kChipUnknown));
    ASSERT_TRUE(dialog->save_button()->isEnabled());
    EXPECT_TRUE(dialog->retry_button()->isEnabled());
    EXPECT_EQ(dialog->folder_field()->text(), Path(QStringLiteral("device/ephem")));
    QTest::mouseClick(dialog->global_locate_button(), Qt::LeftButton);
    QTest::mouseClick(dialog->save_button(), Qt::LeftButton);
    // Checked right after the click, before the machine has come to rest.
    EXPECT_FALSE(dialog->save_button()->isEnabled()) << "controls are off while it runs";
    WaitForRest(dialog);
    EXPECT_EQ(dialog->status_label()->text(), Text(msg::kEphemerisUpdated));
  });
  EXPECT_EQ(ReadFileBytes(Device("lto.dat")), "fresh");
}

}  // namespace
}  // namespace quill::app::test
