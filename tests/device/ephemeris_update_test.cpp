// The ephemeris update's steps against folders standing in for device drives and a
// download service on 127.0.0.1.
#include "device/ephemeris_update.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/string_ids.h"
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

// Each case rebuilds the drives and files, then checks the index, chip and folder (drive path plus
// "ephem") that FindEphemerisDevice returns. Only removable drives count. lto.dat wins when both
// files exist, the later of two devices is taken, and the file name matches in any case. A folder
// named like the file does not count, and the file must sit in ephem.
TEST(EphemerisUpdateTest, FindsTheDeviceByItsChipFile) {
  ScratchFolder scratch;
  const struct {
    const char* what;
    std::vector<std::pair<std::string, bool>> drives;  // folder under scratch, removable
    std::vector<std::string> files;                    // under scratch
    int drive;  // -1: none
    EphemerisChip chip;
  } cases[] = {
      {"global locate", {{"a", true}}, {"a/ephem/lto.dat"}, 0, EphemerisChip::kGlobalLocate},
      {"sirf", {{"a", true}}, {"a/ephem/packedephemeris.ee"}, 0, EphemerisChip::kSirfStar},
      {"both files: global locate", {{"a", true}}, {"a/ephem/packedephemeris.ee", "a/ephem/lto.dat"}, 0,
       EphemerisChip::kGlobalLocate},
      {"the later of two devices", {{"a", true}, {"b", true}}, {"a/ephem/lto.dat", "b/ephem/packedephemeris.ee"}, 1,
       EphemerisChip::kSirfStar},
      {"a fixed drive is not a device", {{"a", false}}, {"a/ephem/lto.dat"}, -1, EphemerisChip::kGlobalLocate},
      {"file name in capitals", {{"a", true}}, {"a/ephem/LTO.DAT"}, 0, EphemerisChip::kGlobalLocate},
      {"a folder named like the file", {{"a", true}}, {"a/ephem/lto.dat/x"}, -1, EphemerisChip::kGlobalLocate},
      {"no ephemeris folder", {{"a", true}}, {"a/other/lto.dat"}, -1, EphemerisChip::kGlobalLocate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Wiping the whole scratch tree keeps one case's files out of the next.
    fs::remove_all(scratch.path());
    std::vector<Drive> drives;
    for (const auto& [folder, removable] : c.drives) {
      fs::create_directories(scratch / folder);
      drives.push_back({(scratch / folder).string(), folder, removable});
    }
    for (const std::string& file : c.files) WriteFileBytes(scratch / file, "old");
    const auto device = FindEphemerisDevice(drives);
    if (c.drive < 0) {
      EXPECT_FALSE(device);
      continue;
    }
    ASSERT_TRUE(device);
    EXPECT_EQ(device->drive_index, static_cast<std::size_t>(c.drive));
    EXPECT_EQ(device->chip, c.chip);
    EXPECT_EQ(device->folder, fs::path(drives[c.drive].path) / "ephem");
  }
}

// Only status 200 with a cabinet body gives message 0 and the bytes. A 404 carrying cabinet bytes
// still fails, so the status is checked, not only the content.
TEST(EphemerisUpdateTest, DownloadTakesOnlyACabinetFromAGoodAnswer) {
  LoopbackServer server;
  const std::string cabinet = MakeCabinet({{"lto.dat", "new"}});
  const struct {
    const char* what;
    int status;
    std::string body;
    int message;
  } cases[] = {
      {"cabinet", 200, cabinet, 0},
      {"html page", 200, "<html>maintenance</html>", msg::kEphemerisDownloadFailed},
      {"empty body", 200, "", msg::kEphemerisDownloadFailed},
      {"error page that looks like a cabinet", 404, cabinet, msg::kEphemerisDownloadFailed},
      {"server error", 500, "", msg::kEphemerisDownloadFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Handle("GET", "/download/Ephemeris.cab", [&](const httplib::Request&, httplib::Response& r) {
      r.status = c.status;
      r.set_content(c.body, "application/octet-stream");
    });
    CurlHttpClient http;
    const EphemerisDownload d = DownloadEphemeris(http, server.Url(""), EphemerisChip::kSirfStar);
    EXPECT_EQ(d.message_id, c.message);
    EXPECT_FALSE(d.cancelled);
    EXPECT_EQ(d.cabinet, c.message == 0 ? cabinet : "");
  }
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  // kSirfStar is sent as eeProvider=SiRFStarIII and devicecode=2.
  EXPECT_EQ(requests[0].target, "/download/Ephemeris.cab?type=ephemeris&eeProvider=SiRFStarIII&devicecode=2");

  CurlHttpClient http;
  // A port with nothing listening and an absent base URL (nullopt) both give kMakerConnectFailed
  // rather than a download failure.
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
  EXPECT_EQ(DownloadEphemeris(http, closed, EphemerisChip::kGlobalLocate).message_id, msg::kMakerConnectFailed);
  EXPECT_EQ(DownloadEphemeris(http, std::nullopt, EphemerisChip::kGlobalLocate).message_id, msg::kMakerConnectFailed);
}

// The handler stalls five seconds while the client's callback reports Esc at once. The download
// comes back cancelled with message 0, so nothing is shown as an error.
TEST(EphemerisUpdateTest, EscDuringTheDownloadCancelsQuietly) {
  LoopbackServer server;
  server.Handle("GET", "/download/Ephemeris.cab", [&](const httplib::Request&, httplib::Response& r) {
    server.Pause(std::chrono::seconds(5));
    r.set_content("MSCF", "application/octet-stream");
  });
  CurlHttpClient http([] { return true; });
  const EphemerisDownload d = DownloadEphemeris(http, server.Url(""), EphemerisChip::kGlobalLocate);
  EXPECT_TRUE(d.cancelled);
  EXPECT_EQ(d.message_id, 0);
}

// 400 days back, so the later check that installation stamped the files with the current time
// cannot pass by chance.
fs::file_time_type LongAgo() { return fs::file_time_type::clock::now() - std::chrono::hours(24 * 400); }

TEST(EphemerisUpdateTest, InstallReplacesTheFilesAndStampsThem) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "dev/ephem";
  WriteFileBytes(folder / "LTO.DAT", "old ephemeris");
  WriteFileBytes(folder / "ee_meta.txt", "old meta");
  WriteFileBytes(folder / "keep.txt", "untouched");
  fs::last_write_time(folder / "LTO.DAT", LongAgo());
  fs::last_write_time(folder / "ee_meta.txt", LongAgo());

  const std::string cabinet =
      MakeCabinet({{"ee_meta.txt", "new meta"}, {"lto.dat", "new ephemeris"}, {"..\\evil", "stays inside"}});
  // The cabinet's lto.dat differs in case from the device's LTO.DAT, and one entry name begins
  // with a parent step and a backslash.
  ASSERT_EQ(InstallEphemeris(cabinet, folder, EphemerisChip::kGlobalLocate), 0);

  // the file keeps the name it had on the device, and nothing leaves the folder
  EXPECT_EQ(ReadFileBytes(folder / "LTO.DAT"), "new ephemeris");
  // On a case-insensitive file system lto.dat and LTO.DAT are the same file, so this fails only if
  // a second, separate lto.dat appeared.
  EXPECT_FALSE(fs::exists(folder / "lto.dat") && !fs::equivalent(folder / "lto.dat", folder / "LTO.DAT"));
  EXPECT_EQ(ReadFileBytes(folder / "ee_meta.txt"), "new meta");
  EXPECT_EQ(ReadFileBytes(folder / "keep.txt"), "untouched");
  // The entry with a parent step is written inside the folder under its last part, never one level
  // up.
  EXPECT_EQ(ReadFileBytes(folder / "evil"), "stays inside");
  EXPECT_FALSE(fs::exists(scratch / "dev/evil"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // The four expected names are LTO.DAT, ee_meta.txt, keep.txt and evil, so any leftover temporary
  // file would make five.
  EXPECT_EQ(names.size(), 4u) << "no temporary file is left behind";
  const auto recent = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  // Both replaced files carry a fresh write time, although they were set 400 days back beforehand.
  EXPECT_GT(fs::last_write_time(folder / "LTO.DAT"), recent);
  EXPECT_GT(fs::last_write_time(folder / "ee_meta.txt"), recent);
}

TEST(EphemerisUpdateTest, InstallFailuresLeaveTheDeviceAsItWas) {
  ScratchFolder scratch;
  const struct {
    const char* what;
    std::string cabinet;
    EphemerisChip chip;
    bool folder_is_a_file;
    int message;
    // A null value means the folder path is itself a plain file, so that file's content is checked
    // instead.
    const char* chip_file_after;  // content of lto.dat afterwards
  } cases[] = {
      {"not a cabinet", "MSCF broken", EphemerisChip::kGlobalLocate, false, msg::kEphemerisUpdateFailed, "old"},
      {"no file of the chip", MakeCabinet({{"packedephemeris.ee", "s"}, {"ee_meta.txt", "m"}}),
       EphemerisChip::kGlobalLocate, false, msg::kEphemerisUpdateFailed, "old"},
      {"no metadata file", MakeCabinet({{"lto.dat", "new"}}), EphemerisChip::kGlobalLocate, false,
       msg::kEphemerisUpdateFailed, "new"},
      {"folder cannot be made", MakeCabinet({{"lto.dat", "new"}, {"ee_meta.txt", "m"}}),
       EphemerisChip::kGlobalLocate, true, msg::kEphemerisSaveFailed, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(scratch.path());
    const fs::path folder = scratch / "dev/ephem";
    // A plain file where the folder should be makes folder creation fail with
    // kEphemerisSaveFailed, and the file is left as it was.
    if (c.folder_is_a_file) {
      WriteFileBytes(folder, "a file");
    } else {
      WriteFileBytes(folder / "lto.dat", "old");
    }
    EXPECT_EQ(InstallEphemeris(c.cabinet, folder, c.chip), c.message);
    if (c.chip_file_after) {
      EXPECT_EQ(ReadFileBytes(folder / "lto.dat"), c.chip_file_after);
    } else {
      EXPECT_EQ(ReadFileBytes(folder), "a file");
    }
  }
}

// lto.dat is a symlink to a file outside the folder. Installation must refuse it before writing
// anything, so the outside file keeps its content and ee_meta.txt is never created.
TEST(EphemerisUpdateTest, InstallNeverWritesThroughALink) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "dev/ephem";
  WriteFileBytes(scratch / "outside.txt", "keep");
  fs::create_directories(folder);
  fs::create_symlink(scratch / "outside.txt", folder / "lto.dat");
  const std::string cabinet = MakeCabinet({{"lto.dat", "new"}, {"ee_meta.txt", "m"}});
  EXPECT_EQ(InstallEphemeris(cabinet, folder, EphemerisChip::kGlobalLocate), msg::kEphemerisSaveFailed);
  EXPECT_EQ(ReadFileBytes(scratch / "outside.txt"), "keep");
  EXPECT_FALSE(fs::exists(folder / "ee_meta.txt")) << "nothing is written once a target is refused";
}

// Neither dev nor ephem exists beforehand, and installation creates the whole path.
TEST(EphemerisUpdateTest, InstallMakesAMissingFolder) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "dev/ephem";
  const std::string cabinet = MakeCabinet({{"packedephemeris.ee", "sirf"}, {"ee_meta.txt", "m"}});
  ASSERT_EQ(InstallEphemeris(cabinet, folder, EphemerisChip::kSirfStar), 0);
  EXPECT_EQ(ReadFileBytes(folder / "packedephemeris.ee"), "sirf");
}

}  // namespace
}  // namespace quill
