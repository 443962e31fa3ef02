// quillmap-cli ephemeris against a download service on 127.0.0.1 and folders standing
// in for a device's drive.
#include <gtest/gtest.h>

#include <string>

#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "support/cabinet_maker.h"
#include "support/file_bytes.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"
#include "support/shell_run.h"

namespace quill {
namespace {

using test::MakeCabinet;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Fixture for the ephemeris command: each test gets its own scratch folder and a loopback server
// whose cabinet download returns whatever `answer` holds when the request arrives.
class EphemerisCliTest : public ::testing::Test {
 protected:
  EphemerisCliTest() {
    // The handler reads `answer` through `this` on every request, so a test can assign a new
    // cabinet to `answer` before a run without registering the route again.
    server.Handle("GET", "/download/Ephemeris.cab", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(answer, "application/octet-stream");
    });
  }
  // Exit status and standard output; standard error goes to `err`.
  int Run(const std::string& args, std::string* out = nullptr) {
    // The environment points the tool's download address at the loopback server and its drive list
    // at the single folder `drive` under the scratch folder, so only a device planted there can be
    // found.
    const std::string command = "QUILLMAP_EPHEMERIS_URL=" + server.Url("") + " QUILLMAP_DRIVES='" +
                                (dir / "drive").string() + "' " + QUILL_CLI_PATH + " ephemeris " + args + " 2>'" +
                                (dir / "err").string() + "'";
    const test::ShellRun run = test::RunShell(command);
    if (out) *out = run.out;
    err = ReadFileBytes(dir / "err");
    return run.code;
  }

  testing::ScratchFolder dir;
  test::LoopbackServer server;
  // The default cabinet holds the device file and a metadata file; its "fresh" content tells the
  // downloaded file apart from the "stale" one a test plants.
  std::string answer = MakeCabinet({{"packedephemeris.ee", "fresh"}, {"ee_meta.txt", "meta"}});
  std::string err;
};

TEST_F(EphemerisCliTest, UpdatesTheDeviceFoundAmongTheDrives) {
  // Planting this file under drive/ephem is what makes the tool see a device; no --folder or
  // --chip is passed.
  WriteFileBytes(dir / "drive/ephem/packedephemeris.ee", "stale");
  std::string out;
  ASSERT_EQ(Run("", &out), 0) << err;
  EXPECT_EQ(out, Utf16ToUtf8(LoadText(msg::kEphemerisUpdated)) + "\t" + (dir / "drive/ephem").string() + "\n");
  EXPECT_EQ(ReadFileBytes(dir / "drive/ephem/packedephemeris.ee"), "fresh");
  // Only the last request is checked; its query carries the chip and device code the tool chose
  // for the device it found.
  EXPECT_EQ(server.Requests().back().target,
            "/download/Ephemeris.cab?type=ephemeris&eeProvider=SiRFStarIII&devicecode=2");
}

TEST_F(EphemerisCliTest, FolderAndChipFromTheCommandLine) {
  // With --chip and --folder given, no device is needed, and the cabinet must carry the file named
  // for that chip instead.
  answer = MakeCabinet({{"lto.dat", "fresh"}, {"ee_meta.txt", "meta"}});
  ASSERT_EQ(Run("--chip globallocate --folder '" + (dir / "elsewhere").string() + "'"), 0) << err;
  EXPECT_EQ(ReadFileBytes(dir / "elsewhere/lto.dat"), "fresh");
  EXPECT_EQ(server.Requests().back().target,
            "/download/Ephemeris.cab?type=ephemeris&eeProvider=globalLocate&devicecode=1");
}

TEST_F(EphemerisCliTest, FailuresPrintTheirMessage) {
  const struct {
    const char* what;
    bool device;
    std::string answer;
    std::string args;
    int code;
    int message;  // 0: a usage text
  } cases[] = {
      {"no device", false, answer, "", 1, msg::kChipUnknown},
      {"a page instead of a cabinet", true, "<html>moved</html>", "", 1, msg::kEphemerisDownloadFailed},
      {"cabinet without the chip's file", true, MakeCabinet({{"lto.dat", "x"}}), "", 1, msg::kEphemerisUpdateFailed},
      {"unknown chip", true, answer, "--chip gps", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The drive is emptied before each case so a file planted by the previous case cannot make a
    // device appear.
    std::filesystem::remove_all(dir / "drive");
    std::filesystem::create_directories(dir / "drive");
    if (c.device) WriteFileBytes(dir / "drive/ephem/packedephemeris.ee", "stale");
    answer = c.answer;
    EXPECT_EQ(Run(c.args), c.code);
    if (c.message != 0) {
      EXPECT_EQ(err, Utf16ToUtf8(LoadText(c.message)) + "\n");
    }
    if (c.device) {
      // In every failing case the planted file must still read "stale", so nothing is replaced
      // unless the download and extraction succeed.
      EXPECT_EQ(ReadFileBytes(dir / "drive/ephem/packedephemeris.ee"), "stale");
    }
  }
}

}  // namespace
}  // namespace quill
