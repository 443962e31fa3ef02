// Pictures of the capture and QuickGPSfix dialogs against fake servers on 127.0.0.1,
// for a person to look at. Runs only when QUILLMAP_SHOT_DIR names a folder.
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/capture_commands.h"
#include "app/capture_dialog.h"
#include "app/ephemeris_dialog.h"
#include "app/qt_platform.h"
#include "shell/command_table.h"
#include "support/cabinet_maker.h"
#include "support/capture_device.h"
#include "support/capture_pictures.h"
#include "support/file_bytes.h"
#include "tests/app/screen_shots.h"

namespace quill::app::test {
namespace {

using DeviceMediaShots = ScreenshotTest;

TEST_F(DeviceMediaShots, CaptureAndEphemerisDialogs) {
  // The fake capture device offers three captures, each a 480 by 272 PNG, with a name and a time
  // stamp.
  quill::test::CaptureDevice device(2, {{"Pantalla 1", "17/03/2012 09:05", quill::test::Png(480, 272)},
                                         {"Pantalla 2", "18/03/2012 10:41", quill::test::Png(480, 272)},
                                         {"Ruta a casa", "02/04/2012 18:20", quill::test::Png(480, 272)}});
  qputenv("QUILLMAP_DEVICE_URL", device.Url().c_str());
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<CaptureDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // The capture dialog is filled in: a folder, the first capture selected, and a size given in
    // percent, so the picture shows those controls in use.
    dialog->folder_field()->setText(Path(QStringLiteral("capturas")));
    dialog->capture_list()->topLevelItem(0)->setSelected(true);
    dialog->specify_size_box()->click();
    dialog->percent_button()->click();
    Shot(QStringLiteral("6002-captures"));
    dialog->reject();
  });
  // The prompter's parent is the main window; it is passed to the capture command together with
  // the status panel and the ini path.
  QtPrompter prompter(window_.get(), nullptr);
  // The capture command is called directly with this context rather than through a window action.
  RunCaptureCommand({window_.get(), &prompter, window_->status_panel(), Path(QStringLiteral("quillmap.ini")), {}});
  // The device URL is cleared before the ephemeris part, which uses its own service and drive
  // variables.
  qunsetenv("QUILLMAP_DEVICE_URL");

  quill::test::LoopbackServer service;
  service.Handle("GET", "/download/Ephemeris.cab", [](const httplib::Request&, httplib::Response& r) {
    // The cabinet served holds two files, lto.dat with new contents and a metadata file.
    r.set_content(quill::test::MakeCabinet({{"lto.dat", "fresh"}, {"ee_meta.txt", "meta"}}), "application/octet-stream");
  });
  // An old lto.dat is written on the fake drive, so the dialog has existing data to replace.
  quill::test::WriteFileBytes(Path(QStringLiteral("media/ephem/lto.dat")).toStdString(), "stale");
  qputenv("QUILLMAP_EPHEMERIS_URL", service.Url("").c_str());
  qputenv("QUILLMAP_DRIVES", Path(QStringLiteral("media")).toUtf8());
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<EphemerisDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Waits at most 100 × 50 ms = 5 s for the dialog to stop being busy before taking the picture.
    for (int i = 0; i < 100 && dialog->state().busy(); ++i) QTest::qWait(50);
    Shot(QStringLiteral("6013-ephemeris-done"));
    dialog->reject();
  });
  window_->RunCommand(cmd::kQuickGpsFix);
  // The drive variable now names a different folder where no ephemeris data was written, for the
  // no-device picture.
  qputenv("QUILLMAP_DRIVES", Path(QStringLiteral("nothing")).toUtf8());
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<EphemerisDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 100 && dialog->state().busy(); ++i) QTest::qWait(50);
    Shot(QStringLiteral("6013-ephemeris-no-device"));
    dialog->reject();
  });
  window_->RunCommand(cmd::kQuickGpsFix);
  // Both variables are removed so they do not reach later tests.
  qunsetenv("QUILLMAP_EPHEMERIS_URL");
  qunsetenv("QUILLMAP_DRIVES");
}

}  // namespace
}  // namespace quill::app::test
