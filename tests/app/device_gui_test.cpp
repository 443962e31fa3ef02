// The device commands in the window against a fake device on 127.0.0.1: detection,
// the open dialog, the save dialog, and a device that goes away under its dialog.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTreeWidget>
#include <cstdlib>

#include "app/bus_link.h"
#include "app/device_watcher.h"
#include "app/open_device_dialog.h"
#include "app/save_device_dialog.h"
#include "device/device_detection.h"
#include "shell/command_table.h"
#include "support/loopback_server.h"
#include "tests/app/gui_fixture.h"
#include "tests/app/screen_shots.h"

namespace quill::app::test {
namespace {

// Runs the event loop in slices of up to 20 ms until done() holds or ms milliseconds pass. It
// returns done() once more, so a condition that becomes true during the last slice still counts.
bool ProcessUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

std::string Row(const std::string& file, const std::string& date, const std::string& size) {
  return "<tr><td><a href=\"/personal/pois/" + file + "\">" + file + "</a></td><td>" + date + "</td><td>" + size +
         "</td></tr>";
}

// Writes the POIs to a temporary .ov2 file and reads back its raw bytes, so the fake device serves
// a real file; the temporary folder is removed when the function returns.
std::string Ov2Bytes(const std::vector<Poi>& pois) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.ov2"));
  WriteOv2File(path, pois);
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DeviceGuiTest : public GuiTest {
 protected:
  // Every route is registered before GuiTest::SetUp, because the first test expects the window to
  // find the device at start-up.
  void SetUp() override {
    Serve("GET", "/personal/pois", 200, "<html>pois</html>");
    Serve("GET", "/dumps", 200, "<html>dumps</html>");
    // The listing has four rows, but the open-dialog test expects three names, Favorites first:
    // the .ogg row is not listed, and the markup in one name shows as plain text.
    Serve("GET", "/personal/pois/", 200,
          "<table>" + Row("Favorites.ov2", "01/02/2024", "1 KB") + Row("Radares <b>fijos</b>.ov2", "03/02/2024", "2 MB") +
              Row("Gasolineras.ov2", "02/02/2024", "900") + Row("Gasolineras.ogg", "", "") + "</table>");
    Serve("GET", "/personal/pois/Gasolineras.ov2", 200, Ov2Bytes({{"Repsol", -3.7, 40.4}, {"Cepsa", -3.6, 40.5}}));
    // The caller's value is kept so TearDown can put it back, or remove the variable if there was
    // none.
    if (const char* before = std::getenv("QUILLMAP_DEVICE_URL")) device_url_before_ = before;
    // Points the window at the root of the loopback server.
    setenv("QUILLMAP_DEVICE_URL", server_.Url("").c_str(), 1);
    GuiTest::SetUp();
  }
  void TearDown() override {
    GuiTest::TearDown();
    if (device_url_before_) {
      setenv("QUILLMAP_DEVICE_URL", device_url_before_->c_str(), 1);
    } else {
      unsetenv("QUILLMAP_DEVICE_URL");
    }
  }
  // The status and body are captured by value, so the handler can still use them after Serve
  // returns. Each reply is labelled text/html, even the .ov2 bytes.
  void Serve(const std::string& method, const std::string& path, int status, const std::string& body) {
    server_.Handle(method, path, [status, body](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "text/html");
    });
  }
  bool Connected() { return window_->device_watcher()->state().connected(); }
  OpenDeviceDialog* OpenDialog() { return window_->findChild<OpenDeviceDialog*>(); }

  quill::test::LoopbackServer server_;
  std::optional<std::string> device_url_before_;
};

TEST_F(DeviceGuiTest, TheDeviceFoundAtStartUpEnablesItsCommands) {
  // Waiting for detection to end as well as for the connection makes sure the kind read next is
  // final.
  ASSERT_TRUE(ProcessUntil([this] { return Connected() && !window_->device_watcher()->detecting(); }));
  // Both /personal/pois and /dumps are served, and detection reports kDeviceKindDumps.
  EXPECT_EQ(window_->device_watcher()->state().kind(), kDeviceKindDumps);
  // Tick refreshes the enabled state before the command and its action are checked.
  window_->Tick();
  EXPECT_TRUE(window_->CommandEnabled(cmd::kOpenDevice));
  EXPECT_TRUE(window_->Action(cmd::kOpenDevice)->isEnabled());
}

TEST_F(DeviceGuiTest, OpenDialogListsTheSetsAndOpensTheChosenOne) {
  ASSERT_TRUE(ProcessUntil([this] { return Connected(); }));
  QStringList names;
  WhenModal([&names](QWidget* w) {
    auto* dialog = qobject_cast<OpenDeviceDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("deviceFiles"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    // Favorites is first and cannot be deleted.
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("delete"))->isEnabled());
    // Selecting the second entry, after Favorites, turns the delete button on.
    QTreeWidgetItem* item = list->topLevelItem(1);
    list->setCurrentItem(item);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("delete"))->isEnabled());
    EXPECT_EQ(item->text(4), QStringLiteral("\u221a"));
    // OK opens the selected set, which the server answers with the two-POI .ov2 built in SetUp.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  window_->RunCommand(cmd::kOpenDevice);
  EXPECT_EQ(names, (QStringList{QStringLiteral("Favorites"), QStringLiteral("Gasolineras"),
                                QStringLiteral("Radares <b>fijos</b>")}));
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Repsol", u"Cepsa"}));
  // A set opened from the device has no local path, and it takes the set name as its title.
  EXPECT_TRUE(window_->file_state().path.empty());
  EXPECT_TRUE(window_->WindowTitleText().startsWith(QStringLiteral("Gasolineras")));
}

TEST_F(DeviceGuiTest, AnotherCopyLosingTheDeviceClosesTheOpenDialogWithoutAMessage) {
  ASSERT_TRUE(ProcessUntil([this] { return Connected(); }));
  // A second window with its own ini file shares the bus with this one, and it is the one that
  // reports the device gone.
  MainWindow other(dir_.filePath(QStringLiteral("other.ini")));
  ASSERT_NE(window_->bus_link()->bus(), nullptr);
  // The other copy's own detection would tell this one the device is back.
  ASSERT_TRUE(ProcessUntil([&other] { return !other.device_watcher()->detecting(); }));
  bool dialog_was_open = false;
  WhenModal([&](QWidget* w) {
    dialog_was_open = qobject_cast<OpenDeviceDialog*>(w) != nullptr;
    // The loss is broadcast while the open dialog is up, so the dialog has to close itself and no
    // message box may follow.
    other.device_watcher()->Broadcast(false);
  });
  QElapsedTimer clock;
  clock.start();
  window_->RunCommand(cmd::kOpenDevice);
  EXPECT_TRUE(dialog_was_open);
  // The 4000 ms limit shows that the dialog closed because of the broadcast.
  EXPECT_LT(clock.elapsed(), 4000);
  EXPECT_FALSE(Connected());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Names(doc()).empty());
}

TEST_F(DeviceGuiTest, SaveDialogOffersTheFilesBesideTheDocument) {
  ASSERT_TRUE(ProcessUntil([this] { return Connected(); }));
  const QString file = Path(QStringLiteral("Ruta.ov2"));
  WriteOv2File(file, {{"Uno", -3.7, 40.4}});
  // A .vif file with the same base name lies beside the document, so the save dialog has an extra
  // file to offer.
  std::ofstream(Path(QStringLiteral("Ruta.vif")).toStdString()) << "vif";
  window_->OpenAtStartUp(file);
  std::vector<bool> enabled;
  WhenModal([&enabled](QWidget* w) {
    auto* dialog = qobject_cast<SaveDeviceDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Checkboxes box0 to box4 are read in order, and the check below expects only the first and
    // the last to be enabled.
    for (int i = 0; i < 5; ++i) enabled.push_back(dialog->findChild<QCheckBox*>(QStringLiteral("box%1").arg(i))->isEnabled());
    // Clicking box4 is what puts Ruta.vif into the upload, as the body check at the end shows.
    QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("box4")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  // The POST route is registered only now, just before the save command needs it.
  Serve("POST", "/personal/pois", 200, "");
  window_->RunCommand(cmd::kSaveDevice);
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, true}));
  std::string body;
  // Only the last POST body is kept, and both file names are looked for in its multipart filename
  // fields.
  for (const auto& request : server_.Requests()) {
    if (request.method == "POST") body = request.body;
  }
  EXPECT_NE(body.find("filename=\"Ruta.ov2\""), std::string::npos);
  EXPECT_NE(body.find("filename=\"Ruta.vif\""), std::string::npos);
}

// Pictures of the two dialogs for a person to look at (QUILLMAP_SHOT_DIR, under xvfb-run).
TEST_F(DeviceGuiTest, Screenshots) {
  const QString shots = ShotFolder();
  // Without a target folder the test is skipped, so normal runs do not depend on a display.
  if (shots.isEmpty()) GTEST_SKIP() << "QUILLMAP_SHOT_DIR not set";
  ASSERT_TRUE(ProcessUntil([this] { return Connected(); }));
  // A fixed window size makes pictures from different runs comparable.
  window_->resize(1100, 700);
  auto shoot = [&shots](const QString& name) {
    // The 300 ms wait lets the dialog paint before the screen is captured.
    QTest::qWait(300);
    ShootScreen(shots, name);
  };
  WhenModal([&](QWidget* w) {
    shoot(QStringLiteral("device_6001"));
    w->close();
  });
  window_->RunCommand(cmd::kOpenDevice);
  const QString file = Path(QStringLiteral("Ruta.ov2"));
  WriteOv2File(file, {{"Uno", -3.7, 40.4}});
  // A .bmp beside the document gives the save dialog picture an extra file to show.
  std::ofstream(Path(QStringLiteral("Ruta.bmp")).toStdString()) << "BM";
  window_->OpenAtStartUp(file);
  WhenModal([&](QWidget* w) {
    shoot(QStringLiteral("device_6003"));
    w->close();
  });
  window_->RunCommand(cmd::kSaveDevice);
}

}  // namespace
}  // namespace quill::app::test
