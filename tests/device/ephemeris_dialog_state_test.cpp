// The QuickGPSfix dialog's machine, tick by tick, with drives in a scratch folder and
// the download service on 127.0.0.1.
#include "device/ephemeris_dialog_state.h"

#include <gtest/gtest.h>


#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "net/curl_http_client.h"
#include "support/cabinet_maker.h"
#include "support/file_bytes.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::LoopbackServer;
using test::MakeCabinet;
using test::ReadFileBytes;
using test::WriteFileBytes;
using testing::ScratchFolder;

// The fixture lays out two drives in a scratch folder, "fixed" (not removable) and "device"
// (removable). It serves the cabinet URL from answer and answer_status and counts each request in
// downloads.
class EphemerisDialogStateTest : public ::testing::Test {
 protected:
  EphemerisDialogStateTest() {
    fs::create_directories(scratch / "fixed");
    fs::create_directories(scratch / "device");
    drives = {{(scratch / "fixed").string(), "fixed", false}, {(scratch / "device").string(), "device", true}};
    // The handler reads answer and answer_status when each request arrives, so a test can change
    // them between runs to script later downloads.
    server.Handle("GET", "/download/Ephemeris.cab", [this](const httplib::Request&, httplib::Response& r) {
      ++downloads;
      r.status = answer_status;
      r.set_content(answer, "application/octet-stream");
    });
  }

  // The drive lister returns the current drives vector each time it is called, and every status
  // message the machine shows is appended to shown.
  EphemerisDialogState::Services Services() {
    return {&http, server.Url(""), [this] { return drives; },
            [this](std::u16string_view text) { shown.emplace_back(text); }};
  }

  // Ticks until the machine rests; the number of ticks it took.
  int RunToRest(EphemerisDialogState& state) {
    int ticks = 0;
    // The cap of 20 ticks stops a machine that never rests from hanging the test, so a return of
    // 20 means it did not rest.
    while (state.busy() && ticks < 20) {
      state.Tick();
      ++ticks;
    }
    return ticks;
  }

  ScratchFolder scratch;
  LoopbackServer server;
  CurlHttpClient http;
  std::vector<Drive> drives;
  std::vector<std::u16string> shown;
  std::string answer = MakeCabinet({{"packedephemeris.ee", "fresh"}, {"ee_meta.txt", "meta"}});
  int answer_status = 200;
  int downloads = 0;
};

TEST_F(EphemerisDialogStateTest, RecognisesDownloadsAndInstallsOneStepPerTick) {
  WriteFileBytes(scratch / "device/ephem/packedephemeris.ee", "stale");
  EphemerisDialogState state(Services());
  state.Open();
  EXPECT_TRUE(state.busy());
  EXPECT_EQ(state.folder_text(), TextFromPath(scratch / "fixed/ephem")) << "the first drive until recognised";

  // After Open, recognition, download and installation each take one tick.
  EXPECT_EQ(RunToRest(state), 3);
  EXPECT_TRUE(state.finished());
  EXPECT_FALSE(state.ControlsEnabled());
  EXPECT_EQ(state.chip(), EphemerisChip::kSirfStar);
  // Only drive 1 is removable, and it holds packedephemeris.ee, which identifies kSirfStar.
  EXPECT_EQ(state.selected_drive(), 1);
  EXPECT_EQ(state.status_text(), LoadText(msg::kEphemerisUpdated));
  EXPECT_EQ(ReadFileBytes(scratch / "device/ephem/packedephemeris.ee"), "fresh");
  const std::vector<std::u16string> expected = {
      std::u16string(LoadText(msg::kRecognisingChip)), std::u16string(LoadText(msg::kConnectingMaker)),
      FormatMessage(msg::kDownloadingEphemeris, {static_cast<long long>(answer.size())}),
      std::u16string(LoadText(msg::kUpdatingEphemerisFile)), std::u16string(LoadText(msg::kEphemerisUpdated))};
  EXPECT_EQ(shown, expected);
}

TEST_F(EphemerisDialogStateTest, AFailedStepRunsAgainOnRetry) {
  WriteFileBytes(scratch / "device/ephem/packedephemeris.ee", "stale");
  // An HTML body is not a cabinet, so the machine stops on kDownload with its controls enabled for
  // a retry.
  answer = "<html>busy</html>";
  EphemerisDialogState state(Services());
  state.Open();
  RunToRest(state);
  EXPECT_TRUE(state.stopped());
  EXPECT_TRUE(state.ControlsEnabled());
  EXPECT_EQ(state.step(), EphemerisDialogState::Step::kDownload);
  EXPECT_EQ(state.status_text(), LoadText(msg::kEphemerisDownloadFailed));

  // This cabinet is valid but has no kSirfStar file. The download succeeds, installation fails,
  // and the stale file stays.
  answer = MakeCabinet({{"lto.dat", "wrong chip"}});
  state.Retry();
  RunToRest(state);
  EXPECT_EQ(downloads, 2) << "the download runs again, not the recognition";
  EXPECT_EQ(state.step(), EphemerisDialogState::Step::kInstall);
  EXPECT_EQ(state.status_text(), LoadText(msg::kEphemerisUpdateFailed));
  EXPECT_EQ(ReadFileBytes(scratch / "device/ephem/packedephemeris.ee"), "stale");

  // Retrying a failed install reuses the cabinet already held, so no new request is made.
  state.Retry();
  RunToRest(state);
  EXPECT_EQ(downloads, 2) << "a failed installation installs the same cabinet again";
  EXPECT_TRUE(state.stopped());
}

TEST_F(EphemerisDialogStateTest, PluggingInTheDeviceRestartsAFailedRecognition) {
  EphemerisDialogState state(Services());
  state.Open();
  // With no chip file on the removable drive, recognition stops with kChipUnknown.
  RunToRest(state);
  EXPECT_TRUE(state.stopped());
  EXPECT_EQ(state.status_text(), LoadText(msg::kChipUnknown));

  WriteFileBytes(scratch / "device/ephem/lto.dat", "stale");
  answer = MakeCabinet({{"lto.dat", "fresh"}, {"ee_meta.txt", "meta"}});
  // DrivesChanged restarts the stopped recognition. lto.dat now identifies kGlobalLocate, which is
  // sent as eeProvider=globalLocate and devicecode=1.
  state.DrivesChanged();
  EXPECT_TRUE(state.busy());
  RunToRest(state);
  EXPECT_TRUE(state.finished());
  EXPECT_EQ(server.Requests().back().target, "/download/Ephemeris.cab?type=ephemeris&eeProvider=globalLocate&devicecode=1");
}

TEST_F(EphemerisDialogStateTest, SaveUsesTheChosenFolderAndChip) {
  EphemerisDialogState state(Services());
  state.Open();
  RunToRest(state);
  // The failed recognition leaves manual choice of drive and chip open.
  ASSERT_TRUE(state.ChoiceEnabled());
  state.ChooseDrive(0);
  // Choosing a drive fills in that drive's ephem folder. SetFolderText then overrides it, and the
  // save writes to the typed folder even though it does not exist yet.
  EXPECT_EQ(state.folder_text(), TextFromPath(scratch / "fixed/ephem"));
  state.SetFolderText(TextFromPath(scratch / "chosen"));
  state.ChooseChip(EphemerisChip::kSirfStar);
  state.SaveChosen();
  RunToRest(state);
  EXPECT_TRUE(state.finished());
  EXPECT_EQ(ReadFileBytes(scratch / "chosen/packedephemeris.ee"), "fresh");
}

TEST_F(EphemerisDialogStateTest, EscDuringTheDownloadEndsTheDialog) {
  WriteFileBytes(scratch / "device/ephem/lto.dat", "stale");
  // The client's callback always returns true, which these tests use as an Esc press, while the
  // handler stalls for five seconds. The machine should end cancelled rather than stopped, with
  // the device file unchanged.
  CurlHttpClient stopping([] { return true; });
  auto services = Services();
  services.http = &stopping;
  server.Handle("GET", "/download/Ephemeris.cab", [this](const httplib::Request&, httplib::Response& r) {
    server.Pause(std::chrono::seconds(5));
  });
  EphemerisDialogState state(services);
  state.Open();
  RunToRest(state);
  EXPECT_TRUE(state.cancelled());
  EXPECT_FALSE(state.stopped());
  EXPECT_EQ(ReadFileBytes(scratch / "device/ephem/lto.dat"), "stale");
}

}  // namespace
}  // namespace quill
