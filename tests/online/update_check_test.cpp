// The update check against a version file served on 127.0.0.1.
#include "online/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "net/curl_http_client.h"
#include "online/update_version.h"
#include "support/loopback_server.h"

namespace quill {
namespace {

using namespace std::chrono_literals;

// The window's own version text, compared against each served version file; the byte \xF1 in the
// "same" case is its single-byte form, so that case matches it exactly.
constexpr char16_t kOwn[] = u"v2.1.5.1 Espa\u00F1ol";

TEST(UpdateCheckTest, VersionFileNamesANewerVersionOnlyAsText) {
  const struct {
    const char* name;
    std::string file;
    bool newer;
  } kCases[] = {
      {"newer", "v2.1.6.0 Nueva versi\xF3n", true},
      {"same", "v2.1.5.1 Espa\xF1ol", false},
      {"older", "v2.1.4.9 x", false},
      {"textual: 10 sorts before 5", "v2.1.10.0 x", false},
      {"no space", "v9.9.9.9", false},
      {"not a v", "V9.9 x", false},
      {"255 bytes", "v9 " + std::string(252, 'x'), true},
      {"256 bytes", "v9 " + std::string(253, 'x'), false},
      {"empty", "", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(NewerVersionText(c.file, kOwn).has_value(), c.newer) << c.name;
  // The file is read as single-byte text, so the byte \xF3 comes back as the UTF-16 character
  // U+00F3.
  EXPECT_EQ(NewerVersionText("v2.1.6.0 Nueva versi\xF3n", kOwn), u"v2.1.6.0 Nueva versi\u00F3n") << "ANSI text";
}

// The check is due when the last one is more than kUpdateCheckInterval seconds old. A last time of
// exactly now minus the interval is not due yet; one second earlier is due; 0 is always due.
TEST(UpdateCheckTest, AtMostOnceAWeek) {
  const std::uint32_t now = NotifyClockSeconds(std::chrono::sys_days{std::chrono::year{2026} / 12 / 12});
  EXPECT_EQ(now, 818726400u) << "1626-12-12 as seconds since 1601";
  EXPECT_TRUE(UpdateCheckDue(now, 0));
  EXPECT_FALSE(UpdateCheckDue(now, now - kUpdateCheckInterval));
  EXPECT_TRUE(UpdateCheckDue(now, now - kUpdateCheckInterval - 1));
  EXPECT_FALSE(UpdateCheckDue(now, now));
}

// Holds only while the product version sorts as text between "v0 x" and "v999 x", which keeps the
// comparison above meaningful for the real build.
TEST(UpdateCheckTest, ProductVersionHasTheFormTheCheckCompares) {
  const std::u16string own = ProductVersionText();
  ASSERT_GT(own.size(), 2u);
  EXPECT_EQ(own[0], u'v');
  EXPECT_NE(own.find(u' '), std::u16string::npos);
  EXPECT_TRUE(NewerVersionText("v999 x", own).has_value());
  EXPECT_FALSE(NewerVersionText("v0 x", own).has_value());
}

// Each test serves the version file from a loopback server and checks it through a real curl
// client with one-second timeouts. Check passes the server's base URL, and the client itself adds
// the file's path.
class UpdateServerTest : public ::testing::Test {
 protected:
  std::optional<std::u16string> Check() { return CheckForUpdate(http_, server_.Url(""), kOwn); }
  // Registers a handler on the exact path the check requests that answers with the given status
  // and body.
  void Serve(int status, const std::string& body) {
    server_.Handle("GET", "/Quillnote/VersionEs.inf", [status, body](const httplib::Request&, httplib::Response& r) {
      r.status = status;
      r.set_content(body, "text/plain");
    });
  }
  test::LoopbackServer server_;
  // These short timeouts are what keep the hung-server test below its five-second bound.
  CurlHttpClient http_{{}, HttpTimeouts{1000ms, std::chrono::seconds(1)}};
};

// Only a 200 answer counts: a 404 whose body looks like a newer version gives no notice. Bodies of
// 256 bytes or more, however long, are refused like malformed ones.
TEST_F(UpdateServerTest, AnswersOfTheServer) {
  const struct {
    const char* name;
    int status;
    std::string body;
    bool notice;
  } kCases[] = {
      {"newer", 200, "v2.1.6.0 Nueva", true},
      {"same", 200, "v2.1.5.1 Espa\xF1ol", false},
      {"no space", 200, "v3", false},
      {"256 bytes", 200, "v3 " + std::string(253, 'x'), false},
      {"much longer", 200, "v3 " + std::string(5000, 'x'), false},
      {"404 page that looks like a version", 404, "v3 Not Found", false},
  };
  for (const auto& c : kCases) {
    Serve(c.status, c.body);
    EXPECT_EQ(Check().has_value(), c.notice) << c.name;
  }
  // The first recorded request shows the path and User-Agent the check sends.
  EXPECT_EQ(server_.Requests().front().target, "/Quillnote/VersionEs.inf");
  EXPECT_EQ(server_.Requests().front().Header("User-Agent"), "Quillmap");
}

// The body goes out as four chunks; the check must join them all before judging the version.
TEST_F(UpdateServerTest, BodyArrivingInPiecesIsReadToItsEnd) {
  server_.Handle("GET", "/Quillnote/VersionEs.inf", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
      static const std::string kPieces[] = {"v2", ".1.6", ".0 Nue", "va"};
      // The provider is called with the running byte offset. "v2" is 2 bytes, so the next call
      // comes at offset 2; ".1.6" takes it to 6 and ".0 Nue" to 12. Any other offset maps to the
      // last piece, which also ends the stream.
      const std::size_t piece = offset == 0 ? 0 : offset == 2 ? 1 : offset == 6 ? 2 : 3;
      sink.write(kPieces[piece].data(), kPieces[piece].size());
      if (piece == 3) sink.done();
      return true;
    });
  });
  EXPECT_EQ(Check(), u"v2.1.6.0 Nueva");
}

// The handler holds the server for ten seconds. The client timeouts must end the check with no
// result well before that.
TEST_F(UpdateServerTest, HungServerEndsTheCheckQuietly) {
  server_.Handle("GET", "/Quillnote/VersionEs.inf",
                 [this](const httplib::Request&, httplib::Response&) { server_.Pause(10s); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Check().has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace quill
