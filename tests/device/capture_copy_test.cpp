// Copying captures from fake devices of both kinds into a scratch folder: names,
// dates, questions about existing files, conversion and failures.
#include "device/capture_copy.h"

#include <cassert>  // before Magick++, which includes it inside its namespace

#include <Magick++.h>
#include <gtest/gtest.h>

#include "core/settings_path.h"
#include "core/string_ids.h"
#include "device/capture_names.h"
#include "device/capture_session.h"
#include "net/curl_http_client.h"
#include "support/capture_device.h"
#include "support/capture_pictures.h"
#include "support/file_bytes.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bitmap;
using test::CaptureDevice;
using test::Png;
using test::ReadFileBytes;
using test::WriteFileBytes;
using testing::RecordingStatus;
using testing::ScratchFolder;
using testing::ScriptedPrompter;

// The date cell is read as day, month, year and then hour and minute, written as year, month, day
// and hour, minute. Separators may be any non-digit, parts are not zero-padded ("1.2.2013 7h8"
// gives "-201321-78"), anything after the minutes is ignored, and fewer than three date parts give
// no suffix.
TEST(CaptureNamesTest, TimestampSuffixFromTheDateCell) {
  const struct {
    const char* date;
    const char16_t* suffix;
  } cases[] = {
      {"17/03/2012 09:05", u"-20120317-0905"},
      {"17-03-2012", u"-20120317"},
      {"17/03/2012 09:05:33 extra 44", u"-20120317-0905"},
      {"  1.2.2013  7h8 ", u"-201321-78"},
      {"17/03", u""},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptureTimestampSuffix(Utf8ToUtf16(c.date)), c.suffix) << c.date;
}

// A name must be one plain path component: empty, ".", "..", slashes and an inner NUL are dropped,
// while "..hidden" stays a normal file name. The suffix and extension are appended to what is
// kept.
TEST(CaptureNamesTest, TargetsStayDirectlyInTheFolder) {
  const fs::path folder = "/tmp/shots";
  const struct {
    std::u16string name;
    const char* target;  // nullptr: dropped
  } cases[] = {
      {u"shot1", "/tmp/shots/shot1-x.png"},
      {u"with space", "/tmp/shots/with space-x.png"},
      {u"..", nullptr},
      {u".", nullptr},
      {u"", nullptr},
      {u"../escape", nullptr},
      {u"a/b", nullptr},
      {std::u16string(u"nul\0in", 6), nullptr},
      {u"..hidden", "/tmp/shots/..hidden-x.png"},
  };
  for (const auto& c : cases) {
    const auto target = CaptureTargetPath(folder, c.name, u"-x", "png");
    if (c.target) {
      ASSERT_TRUE(target) << Utf16ToUtf8(c.name);
      EXPECT_EQ(*target, fs::path(c.target));
    } else {
      EXPECT_FALSE(target) << Utf16ToUtf8(c.name);
    }
  }
  // A trailing slash on the folder adds no extra separator.
  EXPECT_EQ(CaptureTargetPath("/tmp/shots/", u"a", u"", "bmp"), fs::path("/tmp/shots/a.bmp"));
}

class CaptureCopyTest : public ::testing::Test {
 protected:
  CaptureCopyResult Copy(CaptureDevice& device, int kind, const std::vector<CaptureItem>& items,
                         CaptureCopyRequest request) {
    // Each copy opens its own HTTP client and link to the fake device; download.tmp in scratch
    // receives each download.
    CurlHttpClient http;
    DeviceLink link(http, device.Url());
    return CopyCaptures(link, kind, items, request, scratch / "download.tmp", prompter, status);
  }
  // The default conversion has no size and keeps the bitmap format, so files stay as the device
  // serves them.
  CaptureCopyRequest Request(CaptureConversion conversion = {std::nullopt, 0, kCaptureFormatBmp}) {
    // Writes into scratch/out with no timestamp suffix.
    return {scratch / "out", false, conversion};
  }

  ScratchFolder scratch;
  ScriptedPrompter prompter;
  RecordingStatus status;
};

TEST_F(CaptureCopyTest, TheDevicesOwnFormatIsKeptByteForByte) {
  fs::create_directories(scratch / "out");
  const std::string shot1 = Bitmap(8, 4), shot2 = Bitmap(6, 6);
  CaptureDevice device(1, {{"shot1", "1/1/2020", shot1}, {"shot2", "2/1/2020", shot2}});
  const CaptureCopyResult result = Copy(device, 1, {{u"shot1", u""}, {u"shot2", u""}}, Request());
  EXPECT_EQ(result.copied, 2);
  EXPECT_EQ(result.message_id, msg::kConvertedCount);
  EXPECT_EQ(result.message_arg, u"2");
  EXPECT_EQ(ReadFileBytes(scratch / "out/shot1.bmp"), shot1);
  EXPECT_EQ(ReadFileBytes(scratch / "out/shot2.bmp"), shot2);
  // The download file is removed once copying ends.
  EXPECT_FALSE(fs::exists(scratch / "download.tmp"));
  // A kind 1 device is asked for each capture as /dumps/<name>.bmp.
  EXPECT_EQ(device.Targets(), (std::vector<std::string>{"/dumps/shot1.bmp", "/dumps/shot2.bmp"}));
}

TEST_F(CaptureCopyTest, ScreendumpCapturesTakeTheirDateAndAreConverted) {
  fs::create_directories(scratch / "out");
  CaptureDevice device(2, {{"shot 1", "17/03/2012 09:05", Png(480, 272)}});
  CaptureCopyRequest request = Request({ImageSize{240, 136}, 1, 0});
  request.timestamp = true;
  // A kind 2 device serves PNG; the date cell gives the timestamp suffix in the target name.
  const CaptureCopyResult result = Copy(device, 2, {{u"shot 1", u"17/03/2012 09:05"}}, request);
  ASSERT_EQ(result.message_id, msg::kConvertedCount);
  Magick::Image image;
  image.read((scratch / "out/shot 1-20120317-0905.jpg").string());
  EXPECT_EQ(image.magick(), "JPEG");
  // The saved JPEG is 136 wide and 240 tall, width and height exchanged against the requested 240
  // by 136.
  EXPECT_EQ(image.columns(), 136u);
  EXPECT_EQ(image.rows(), 240u);
  // The space in the capture name is percent-encoded in the device path.
  EXPECT_EQ(device.Targets().back(), "/personal/screendump/shot%201.png");
}

TEST_F(CaptureCopyTest, ExistingTargetsFollowTheAnswers) {
  const struct {
    const char* what;
    std::vector<Answer> answers;
    std::vector<std::string> replaced;  // of a, b, c, all existing
    int message;
    std::size_t questions;
  } cases[] = {
      {"yes, then no", {Answer::Yes, Answer::No, Answer::No}, {"a"}, msg::kConvertedCount, 3},
      {"yes to all asks once", {Answer::YesToAll}, {"a", "b", "c"}, msg::kConvertedCount, 1},
      {"no to all asks once", {Answer::No, Answer::NoToAll}, {}, msg::kConvertedCount, 2},
      {"cancel ends without a message", {Answer::Yes, Answer::Cancel}, {"a"}, 0, 2},
  };
  // One device serves every case; the prompter is reset for each so its answers and questions
  // start empty.
  CaptureDevice device(1, {{"a", "", Bitmap(2, 2)}, {"b", "", Bitmap(2, 2)}, {"c", "", Bitmap(2, 2)}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompter = ScriptedPrompter();
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    for (const char* name : {"a", "b", "c"}) WriteFileBytes(scratch / "out" / (std::string(name) + ".bmp"), "old");
    const CaptureCopyResult result = Copy(device, 1, {{u"a", u""}, {u"b", u""}, {u"c", u""}}, Request());
    // Cancel ends with message id 0, so no count is shown; an all-answer stops further questions.
    EXPECT_EQ(result.message_id, c.message);
    EXPECT_EQ(prompter.asked.size(), c.questions);
    for (const char* name : {"a", "b", "c"}) {
      const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
      EXPECT_EQ(ReadFileBytes(scratch / "out" / (std::string(name) + ".bmp")), replaced ? Bitmap(2, 2) : "old")
          << name;
    }
  }
  // The last case's first question is the overwrite dialog with yes, no, all and cancel buttons.
  EXPECT_EQ(prompter.asked.front().id, 6005);
  EXPECT_EQ(prompter.asked.front().buttons, Buttons::YesNoAllCancel);
}

TEST_F(CaptureCopyTest, FailuresStopTheCopyAndKeepWhatWasThere) {
  const struct {
    const char* what;
    std::string second_bytes;  // what the device serves for the second capture
    CaptureConversion conversion;
    int message;
    bool names_target;
  } cases[] = {
      {"device error page", "Error: no such file", {std::nullopt, 0, kCaptureFormatBmp}, msg::kDeviceReadFailed, false},
      {"picture that cannot be decoded", "BMnot really a bitmap at all", {std::nullopt, 0, 2}, msg::kSaveFailed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared each case so the first capture is always written fresh.
    fs::remove_all(scratch / "out");
    // the png target exists: the failed conversion must leave it as it was
    WriteFileBytes(scratch / "out/second.png", "precious");
    // Yes to all means no question stops the run before the failing capture.
    prompter.answers = {Answer::YesToAll};
    CaptureDevice device(1, {{"first", "", Bitmap(4, 4)}, {"second", "", c.second_bytes}, {"third", "", Bitmap(4, 4)}});
    const CaptureCopyResult result =
        Copy(device, 1, {{u"first", u""}, {u"second", u""}, {u"third", u""}}, Request(c.conversion));
    EXPECT_EQ(result.message_id, c.message);
    EXPECT_EQ(result.copied, 1);
    if (c.names_target) {
      // Only the decode failure names its target path; the device error page does not.
      EXPECT_EQ(result.message_arg, TextFromPath(scratch / "out/second.png"));
    }
    // The failure stops the copy, so the third capture is never written in either format.
    EXPECT_FALSE(fs::exists(scratch / "out/third.bmp") || fs::exists(scratch / "out/third.png"));
  }
  EXPECT_EQ(ReadFileBytes(scratch / "out/second.png"), "precious");
}

TEST_F(CaptureCopyTest, EscStopsBeforeTheNextCaptureAndUnusableNamesAreSkipped) {
  fs::create_directories(scratch / "out");
  CaptureDevice device(1, {{"a", "", Bitmap(2, 2)}, {"b", "", Bitmap(2, 2)}});
  status.esc_at = {2};
  // The ".." capture is dropped before the device is asked for it; Esc then stops after "a",
  // before "b".
  const CaptureCopyResult result = Copy(device, 1, {{u"..", u""}, {u"a", u""}, {u"b", u""}}, Request());
  EXPECT_EQ(result.message_id, 0);
  EXPECT_EQ(result.copied, 1);
  EXPECT_TRUE(fs::exists(scratch / "out/a.bmp"));
  EXPECT_FALSE(fs::exists(scratch / "out/b.bmp"));
  EXPECT_FALSE(fs::exists(scratch / "..bmp"));
  EXPECT_EQ(device.Targets(), std::vector<std::string>{"/dumps/a.bmp"}) << "nothing asked for the dropped name";
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// ReadDeviceCaptures lists the device's captures and measures its screen size from the first
// capture listed, falling back to 480 by 272 when that capture is no picture or none exist. The
// listing order is the device's, so a device holding a, b lists b first and is measured as 2 by 2.
// The measuring file is removed afterward.
TEST(DeviceCapturesTest, KindCapturesAndScreenSizeComeFromTheDevice) {
  testing::ScratchFolder scratch;
  const struct {
    const char* what;
    int kind;
    std::vector<test::DeviceCapture> captures;
    std::vector<std::u16string> names;
    ImageSize native;
  } cases[] = {
      {"dump device, measured on the first listed", 1,
       {{"a", "", test::Bitmap(320, 240)}, {"b", "", test::Bitmap(2, 2)}}, {u"b", u"a"}, {2, 2}},
      {"screendump device", 2, {{"s", "1/2/2013", test::Png(800, 480)}}, {u"s"}, {800, 480}},
      {"a capture that is no picture keeps the default", 1, {{"x", "", "not a bitmap"}}, {u"x"}, {480, 272}},
      {"no captures", 2, {}, {}, {480, 272}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::CaptureDevice device(c.kind, c.captures);
    CurlHttpClient http;
    DeviceLink link(http, device.Url());
    const DeviceCaptures found = ReadDeviceCaptures(link, scratch / "measure");
    EXPECT_EQ(found.message_id, 0);
    EXPECT_EQ(found.kind, c.kind);
    std::vector<std::u16string> names;
    for (const CaptureItem& item : found.captures) names.push_back(item.name);
    EXPECT_EQ(names, c.names) << "latest is never listed";
    EXPECT_EQ(found.native, c.native);
    EXPECT_FALSE(std::filesystem::exists(scratch / "measure"));
  }
  CurlHttpClient http;
  // A loopback port no server listens on, so listing fails and the listing-failed message is
  // returned.
  DeviceLink nowhere(http, "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()));
  EXPECT_EQ(ReadDeviceCaptures(nowhere, scratch / "measure").message_id, msg::kDeviceListingFailed);
}

}  // namespace
}  // namespace quill
