// The device protocol against a fake device on 127.0.0.1.
#include "device/device_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/string_ids.h"
#include "net/curl_http_client.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using test::LoopbackServer;
using testing::ScratchFolder;

// Registers a handler that replies with a fixed status and body. Status and body are captured by
// value, so the handler outlives the arguments. The loops below register the same method and path
// again and expect the newest answer to be served.
void Answer(LoopbackServer& server, const std::string& method, const std::string& path, int status,
            const std::string& body) {
  server.Handle(method, path, [status, body](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "text/html");
  });
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on disk
// before the next line reads or uploads them.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Builds a folder page shaped like the device's: one table row per name, with a link under
// /personal/pois/ followed by a date cell and a size cell.
std::string PoiPage(const std::vector<std::string>& files) {
  std::string page = "<html><body><table>";
  for (const std::string& file : files) {
    page += "<tr><td><a href=\"/personal/pois/" + file + "\">" + file + "</a></td><td>today</td><td>1 KB</td></tr>";
  }
  return page + "</table></body></html>";
}

// What the device answers and the message that gives.
struct AnswerCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* name;
  // HTTP status the fake device answers with.
  int status;
  std::string body;
  // Expected return of the call: 0 for success, otherwise a msg:: code.
  int code;
};

// Each test gets a fresh fixture, so the server's request log and the scratch folder start empty.
class DeviceLinkTest : public ::testing::Test {
 protected:
  // The two durations bound the client's waits. The silent-device test needs its five-second pause
  // to exceed the limit at which a stalled read fails.
  DeviceLinkTest() : http_({}, {std::chrono::milliseconds(2000), std::chrono::seconds(1)}) {}
  // Each call builds a new link on the shared client, aimed at the loopback server's base address.
  DeviceLink Link() { return DeviceLink(http_, server_.Url("")); }
  // Aims at a loopback port that is expected to refuse connections, which is how the tests reach
  // the kDeviceConnectFailed and kDeviceKindNone results.
  DeviceLink ClosedLink() {
    return DeviceLink(http_, "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()));
  }
  // Collects the raw request targets of one method in arrival order, so a test can see both the
  // percent-encoding that was sent and how many requests were made.
  std::vector<std::string> Targets(const std::string& method) const {
    std::vector<std::string> targets;
    for (const auto& request : server_.Requests()) {
      if (request.method == method) targets.push_back(request.target);
    }
    return targets;
  }

  // Declared before http_, so it is built first and destroyed last, outliving the client that
  // talks to it.
  LoopbackServer server_;
  CurlHttpClient http_;
  // Holds downloaded and uploaded files; its Names() lets a test prove that no stray file was left
  // behind.
  ScratchFolder folder_;
};

TEST_F(DeviceLinkTest, ListingReadsThePoiFolderPage) {
  // The handler is registered without the query. The link asks for "/personal/pois/?dd", and the
  // server still matches it by path.
  Answer(server_, "GET", "/personal/pois/", 200, PoiPage({"a.ov2", "a.bmp", "b.ov2"}));
  DeviceListing listing;
  // Only the two .ov2 names land in list 0; a.bmp goes to the icon list.
  ASSERT_EQ(Link().List(DeviceMode::kPoiFiles, 0, listing), 0);
  EXPECT_EQ(Targets("GET"), std::vector<std::string>{"/personal/pois/?dd"});
  ASSERT_EQ(listing.list(0).size(), 2u);
  // Entries come out in reverse page order, so b precedes a.
  EXPECT_EQ(listing.list(0)[0].name, u"b");
  EXPECT_TRUE(listing.Contains(kDeviceBmpList, u"a"));
}

TEST_F(DeviceLinkTest, ListingFailures) {
  // A non-2xx status, an error word in the body, or a body too short to be a page all yield the
  // same listing failure.
  const AnswerCase cases[] = {
      {"not found page", 404, PoiPage({"a.ov2"}), msg::kDeviceListingFailed},
      {"server error", 500, PoiPage({"a.ov2"}), msg::kDeviceListingFailed},
      {"device error text", 200, "ERROR", msg::kDeviceListingFailed},
      {"three bytes", 200, "abc", msg::kDeviceListingFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(server_, "GET", "/personal/pois/", c.status, c.body);
    DeviceListing listing;
    EXPECT_EQ(Link().List(DeviceMode::kPoiFiles, 0, listing), c.code);
    // A failed listing leaves no partial entries behind.
    EXPECT_TRUE(listing.list(0).empty());
  }
  DeviceListing listing;
  EXPECT_EQ(ClosedLink().List(DeviceMode::kPoiFiles, 0, listing), msg::kDeviceConnectFailed);
}

TEST_F(DeviceLinkTest, ListingLargerThanTheCapIsRefused) {
  // The padding puts the body kDeviceListingCap bytes past a valid page, so it is over the cap
  // even though the page itself would parse.
  Answer(server_, "GET", "/personal/pois/", 200, PoiPage({"a.ov2"}) + std::string(kDeviceListingCap, ' '));
  DeviceListing listing;
  EXPECT_EQ(Link().List(DeviceMode::kPoiFiles, 0, listing), msg::kDeviceListingFailed);
}

TEST_F(DeviceLinkTest, DownloadWritesTheFileAndRequestsTheEncodedName) {
  const std::string ov2 = std::string("\x02\x10\x00\x00\x00", 5) + std::string(3000, 'x');
  // The server matches decoded paths; the targets show what was sent.
  Answer(server_, "GET", "/personal/pois/Mis sitios.ov2", 200, ov2);
  Answer(server_, "GET", "/personal/pois/Mis sitios.bmp", 200, "BM icon bytes");
  // Both destinations must end with identical contents at the target path; the second pass
  // overwrites the first.
  for (DownloadTarget how : {DownloadTarget::kUserFile, DownloadTarget::kScratchFile}) {
    const auto target = folder_ / "download.ov2";
    // true asks for the set's .ov2; the false call below asks for its .bmp, as the recorded
    // targets show.
    ASSERT_EQ(Link().Download(u"Mis sitios", DeviceMode::kPoiFiles, 0, true, target, how), 0);
    EXPECT_EQ(ReadFile(target), ov2);
  }
  ASSERT_EQ(Link().Download(u"Mis sitios", DeviceMode::kPoiFiles, 0, false, folder_ / "icon.bmp"), 0);
  EXPECT_EQ(ReadFile(folder_ / "icon.bmp"), "BM icon bytes");
  // The space goes out as %20 in every request, and the log holds exactly two .ov2 downloads and
  // one .bmp.
  EXPECT_EQ(Targets("GET"), (std::vector<std::string>{"/personal/pois/Mis%20sitios.ov2", "/personal/pois/Mis%20sitios.ov2",
                                                      "/personal/pois/Mis%20sitios.bmp"}));
}

TEST_F(DeviceLinkTest, CapturesComeFromTheFolderOfTheKind) {
  Answer(server_, "GET", "/dumps/shot1.bmp", 200, "BM dump capture");
  Answer(server_, "GET", "/personal/screendump/shot2.png", 200, "\x89PNG capture");
  // For captures the folder and the extension follow the device kind, whatever the bool says:
  // dumps give /dumps/<name>.bmp, screendump gives /personal/screendump/<name>.png.
  ASSERT_EQ(Link().Download(u"shot1", DeviceMode::kCaptures, kDeviceKindDumps, false, folder_ / "1.bmp"), 0);
  ASSERT_EQ(Link().Download(u"shot2", DeviceMode::kCaptures, kDeviceKindScreendump, false, folder_ / "2.png"), 0);
  EXPECT_EQ(ReadFile(folder_ / "1.bmp"), "BM dump capture");
  EXPECT_EQ(ReadFile(folder_ / "2.png"), "\x89PNG capture");
}

TEST_F(DeviceLinkTest, FailedDownloadsLeaveNoFileAndKeepAnOldOne) {
  const struct {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"three bytes", 200, "abc"},
      {"device error text", 200, "eRRor: file not found"},
      {"not found page", 404, "<html>404 Not Found</html>"},
      {"server error", 500, "<html>Internal error</html>"},
  };
  // Each bad answer is tried with both destinations. Neither may create the target, and the later
  // call must not replace a file that is already there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(server_, "GET", "/personal/pois/a.ov2", c.status, c.body);
    for (DownloadTarget how : {DownloadTarget::kUserFile, DownloadTarget::kScratchFile}) {
      EXPECT_EQ(Link().Download(u"a", DeviceMode::kPoiFiles, 0, true, folder_ / "new.ov2", how),
                msg::kDeviceReadFailed);
      EXPECT_FALSE(std::filesystem::exists(folder_ / "new.ov2"));
    }
    WriteFile(folder_ / "old.ov2", "kept");
    EXPECT_EQ(Link().Download(u"a", DeviceMode::kPoiFiles, 0, true, folder_ / "old.ov2"), msg::kDeviceReadFailed);
    // A failed download leaves the existing file byte for byte as it was.
    EXPECT_EQ(ReadFile(folder_ / "old.ov2"), "kept");
  }
  // Only the file the test wrote remains, so neither destination leaves a partial or scratch file
  // in the folder.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"old.ov2"});
}

TEST_F(DeviceLinkTest, DownloadFromASilentOrAbsentDevice) {
  // The handler holds its reply for five seconds, longer than the client waits for data, so the
  // read is abandoned as stalled.
  server_.Handle("GET", "/personal/pois/slow.ov2", [this](const httplib::Request&, httplib::Response& response) {
    server_.Pause(std::chrono::seconds(5));
    response.set_content("too late for the stall limit", "application/octet-stream");
  });
  EXPECT_EQ(Link().Download(u"slow", DeviceMode::kPoiFiles, 0, true, folder_ / "a.ov2"), msg::kDeviceReadFailed);
  EXPECT_EQ(ClosedLink().Download(u"a", DeviceMode::kPoiFiles, 0, true, folder_ / "a.ov2"),
            msg::kDeviceConnectFailed);
  // The target's parent folder does not exist. The result is kFileSystemError rather than a read
  // failure, even though no answer is registered for a.ov2.
  EXPECT_EQ(Link().Download(u"a", DeviceMode::kPoiFiles, 0, true, folder_ / "no such folder" / "a.ov2"),
            msg::kFileSystemError);
  // None of the three failures left anything in the scratch folder.
  EXPECT_TRUE(folder_.Names().empty());
}

TEST_F(DeviceLinkTest, DeletingASetDeletesItsListedFilesInsideThePoiFolder) {
  DeviceListing listing;
  // "../X.BMP" goes to the .bmp list and other.ogg to the .ogg list; the set name ../x matches
  // only the first three.
  ASSERT_EQ(ParseDeviceListing(PoiPage({"../x.ov2", "../x.vif", "../X.BMP", "other.ogg"}), DeviceMode::kPoiFiles, 0,
                               listing),
            0);
  // Every request gets 200, so the test sees exactly which DELETEs were sent.
  server_.HandleAll([](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  ASSERT_EQ(Link().DeletePoiSet(u"../x", listing), 0);
  // Deletes run in list order .ov2, .bmp, .vif. They use the lowercase extension rather than the
  // listed X.BMP, and they encode the slash as %2F so "../" cannot leave the POI folder.
  EXPECT_EQ(Targets("DELETE"), (std::vector<std::string>{"/personal/pois/..%2Fx.ov2", "/personal/pois/..%2Fx.bmp",
                                                         "/personal/pois/..%2Fx.vif"}));
}

TEST_F(DeviceLinkTest, AFailedDeleteStopsAndIsReported) {
  DeviceListing listing;
  ASSERT_EQ(ParseDeviceListing(PoiPage({"a.ov2", "a.bmp"}), DeviceMode::kPoiFiles, 0, listing), 0);
  Answer(server_, "DELETE", "/personal/pois/a.ov2", 500, "Internal error");
  // The first DELETE fails, so the link stops and never asks for a.bmp.
  EXPECT_EQ(Link().DeletePoiSet(u"a", listing), msg::kDeviceDeleteFailed);
  EXPECT_EQ(Targets("DELETE"), std::vector<std::string>{"/personal/pois/a.ov2"});
  EXPECT_EQ(ClosedLink().DeletePoiSet(u"a", listing), msg::kDeviceConnectFailed);
}

TEST_F(DeviceLinkTest, DeletingCapturesAsksTheDeleteAllPageThenWaits) {
  int settled = 0;
  Answer(server_, "GET", "/dumps/delete", 200, "OK");
  // The callback runs once, and only after the delete page answers with success.
  EXPECT_EQ(Link().DeleteCaptures([&settled] { ++settled; }), 0);
  EXPECT_EQ(settled, 1);
  Answer(server_, "GET", "/dumps/delete", 404, "Not found");
  // On a failed answer the callback is not called, so settled stays at 1.
  EXPECT_EQ(Link().DeleteCaptures([&settled] { ++settled; }), msg::kDeviceDeleteFailed);
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(Targets("GET"), (std::vector<std::string>{"/dumps/delete", "/dumps/delete"}));
}

TEST_F(DeviceLinkTest, KindProbe) {
  const struct {
    const char* name;
    int dumps_status;
    std::string dumps_body;
    int screendump_status;
    std::string screendump_body;
    int kind;
  } cases[] = {
      {"dump folder", 200, "<html>/dumps</html>", 200, "<html></html>", kDeviceKindDumps},
      {"only the screendump folder", 404, "<html>404</html>", 200, "<html>shots</html>", kDeviceKindScreendump},
      {"dump folder says Error", 200, "Error", 200, "<html>shots</html>", kDeviceKindScreendump},
      {"neither", 404, "<html>404</html>", 200, "ERROR no dumps", kDeviceKindNone},
  };
  // The dumps folder is probed first and wins when it answers 200 without an error word; otherwise
  // the screendump folder is tried the same way. The error word matches in any case, as "Error"
  // and "ERROR no dumps" show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(server_, "GET", "/dumps", c.dumps_status, c.dumps_body);
    Answer(server_, "GET", "/personal/screendump", c.screendump_status, c.screendump_body);
    EXPECT_EQ(Link().DetectKind(), c.kind);
  }
  // An unreachable device gives kDeviceKindNone, not an error code.
  EXPECT_EQ(ClosedLink().DetectKind(), kDeviceKindNone);
}

TEST_F(DeviceLinkTest, ReachableOnAnyAnswer) {
  // Any HTTP answer, even 404, counts as reachable; only a failed connection does not.
  Answer(server_, "GET", "/personal/pois", 404, "not here");
  EXPECT_TRUE(Link().Reachable());
  EXPECT_FALSE(ClosedLink().Reachable());
}

// Part header of the multipart body with the fixed boundary Quillnote; the file name goes inside
// the quoted filename parameter.
std::string PartHead(const std::string& file_name) {
  return "--Quillnote\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + file_name +
         "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

TEST_F(DeviceLinkTest, UploadSendsTheSetAsOneComposedBody) {
  // The content holds CR LF, the boundary text and a NUL byte. The expected bodies therefore prove
  // the file goes out unchanged and is not cut at a zero byte.
  const std::string ov2("\x02\x0d\x00\x00\x00\r\n--Quillnote\x00", 17);
  WriteFile(folder_ / "sitios.ov2", ov2);
  WriteFile(folder_ / "sitios.bmp", "BM");
  WriteFile(folder_ / "sitios.ogg", "OggS");
  // An empty file still yields a part, just one with no content.
  WriteFile(folder_ / "sitios.rpf", "");
  WriteFile(folder_ / "sitios.vif", "vif");
  const struct {
    const char* name;
    AssociatedFileMask mask;
    std::string body;
  } cases[] = {
      {"ov2 alone: one part, no doubled boundary", 1,
       PartHead("Mis sitios.ov2") + ov2 + "\r\n--Quillnote--\r\n"},
      {"ov2 and icon: the boundary line stands twice between them", 3,
       PartHead("Mis sitios.ov2") + ov2 + "\r\n--Quillnote\r\n" + PartHead("Mis sitios.bmp") + "BM" +
           "\r\n--Quillnote--\r\n"},
      {"all five in table order", 31,
       PartHead("Mis sitios.ov2") + ov2 + "\r\n--Quillnote\r\n" + PartHead("Mis sitios.bmp") + "BM" +
           "\r\n--Quillnote\r\n" + PartHead("Mis sitios.ogg") + "OggS" + "\r\n--Quillnote\r\n" +
           PartHead("Mis sitios.rpf") + "\r\n--Quillnote\r\n" + PartHead("Mis sitios.vif") + "vif" +
           "\r\n--Quillnote--\r\n"},
  };
  Answer(server_, "POST", "/personal/pois", 200, "");
  // Mask 1 sends the .ov2 alone, 3 adds the .bmp, and 31 sends all five files. Part names use the
  // given name "Mis sitios", while the files are found beside the local sitios.ov2 by swapping its
  // extension.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Link().Upload(u"Mis sitios", folder_ / "sitios.ov2", c.mask), 0);
    // Requests() accumulates across the loop, so back() is the upload just made.
    const auto request = server_.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/personal/pois");
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.Header("Content-Type"), "multipart/form-data; boundary=Quillnote");
    // The whole body must go out in one request without an Expect header.
    EXPECT_FALSE(request.HasHeader("Expect"));
  }
}

TEST_F(DeviceLinkTest, UploadFileNameCannotBreakItsHeader) {
  WriteFile(folder_ / "x.ov2", "data!");
  Answer(server_, "POST", "/personal/pois", 200, "");
  // The name holds a quote, CR and LF, which become %22, %0D and %0A while the colon and space
  // stay. The name therefore cannot end the quoted filename or start a new header line.
  ASSERT_EQ(Link().Upload(u"a\"b\r\nX: y", folder_ / "x.ov2", 1), 0);
  EXPECT_EQ(server_.Requests().back().body, PartHead("a%22b%0D%0AX: y.ov2") + "data!\r\n--Quillnote--\r\n");
}

TEST_F(DeviceLinkTest, UploadAnswers) {
  WriteFile(folder_ / "x.ov2", "data!");
  const AnswerCase cases[] = {
      {"empty answer", 200, "", 0},
      {"no space", 200, "Done", 0},
      {"other number", 200, "Status 200", 0},
      {"full device in the text", 200, "Status 507 Insufficient", msg::kAssociatedOutOfMemory},
      {"unknown error in the text", 200, "Status  207", msg::kUnknownError},
      {"full device in the status", 507, "", msg::kAssociatedOutOfMemory},
      {"multi-status", 207, "", msg::kUnknownError},
      {"not found", 404, "<html>Not Found</html>", msg::kDeviceSaveFailed},
      {"server error", 500, "", msg::kDeviceSaveFailed},
  };
  // A status number inside a 200 body is judged like the HTTP status: 507 means the device is
  // full, and 207 is not success even with two spaces before it. Text with no number, or with
  // "Status 200", counts as success; 404 and 500 give kDeviceSaveFailed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(server_, "POST", "/personal/pois", c.status, c.body);
    EXPECT_EQ(Link().Upload(u"x", folder_ / "x.ov2", 1), c.code);
  }
  EXPECT_EQ(ClosedLink().Upload(u"x", folder_ / "x.ov2", 1), msg::kDeviceConnectFailed);
}

TEST_F(DeviceLinkTest, UploadWithAMissingFileSendsNothing) {
  WriteFile(folder_ / "x.ov2", "data!");
  // A folder named x.ogg stands where the voice file should be, so reading it fails.
  std::filesystem::create_directory(folder_ / "x.ogg");
  // Mask 3 needs x.bmp, which does not exist.
  EXPECT_EQ(Link().Upload(u"x", folder_ / "x.ov2", 3), msg::kFileSystemError);
  // Mask 5 needs the .ogg, which is a directory.
  EXPECT_EQ(Link().Upload(u"x", folder_ / "x.ov2", 5), msg::kFileSystemError);
  EXPECT_EQ(Link().Upload(u"x", folder_ / "missing.ov2", 1), msg::kFileSystemError);
  // Nothing reached the server, so every file is read before any request is sent.
  EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace quill
