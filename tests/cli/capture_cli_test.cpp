// quillmap-cli device copy-captures against fake devices of both kinds on 127.0.0.1.
#include <gtest/gtest.h>
#include <string>

#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/capture_bitmap.h"
#include "support/capture_device.h"
#include "support/capture_pictures.h"
#include "support/file_bytes.h"
#include "support/scripted_platform.h"
#include "support/shell_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bitmap;
using test::CaptureDevice;
using test::Png;
using test::ReadFileBytes;
using test::WriteFileBytes;

struct CliRun {
  int code;
  std::string out, err;
};

class CaptureCliTest : public ::testing::Test {
 protected:
  // Sets QUILLMAP_DEVICE_URL to the fake device for this one command and writes captures into
  // dir/out. Paths are single-quoted for the shell. Standard output comes back through RunShell,
  // while standard error is read back from dir/err.
  CliRun CopyCaptures(const CaptureDevice& device, const std::string& options) {
    const std::string command = "QUILLMAP_DEVICE_URL=" + device.Url() + " " + QUILL_CLI_PATH +
                                " device copy-captures " + options + " '" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const test::ShellRun run = test::RunShell(command);
    return {run.code, run.out, ReadFileBytes(dir / "err")};
  }
  // The line the tool prints on standard output: the kConvertedCount text filled with `count`, in
  // UTF-8, plus a newline.
  std::string Converted(int count) {
    return Utf16ToUtf8(FormatMessage(msg::kConvertedCount, {count})) + "\n";
  }

  // Holds the output folder "out" and the "err" file for every run of a test.
  testing::ScratchFolder dir;
};

// With no options the bitmap is written byte for byte as shot1.bmp. The entry named ".." is
// skipped, so the count is 1 and out holds that single file.
TEST_F(CaptureCliTest, DumpDeviceCapturesArriveAsTheyAre) {
  const std::string shot = Bitmap(480, 272);
  CaptureDevice device(1, {{"shot1", "", shot}, {"..", "", "evil"}});
  const CliRun run = CopyCaptures(device, "");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, Converted(1));
  EXPECT_EQ(ReadFileBytes(dir / "out/shot1.bmp"), shot);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"shot1.bmp"}) << "the capture named .. is not taken";
}

// A 480x272 picture scaled to 240x136 and turned 90 degrees comes out 136 wide and 240 tall.
// --timestamp appends the capture's date as year-month-day and hour-minute to the name.
TEST_F(CaptureCliTest, ScreendumpCapturesConvertedWithTheirDate) {
  CaptureDevice device(2, {{"live", "17/03/2012 09:05", Png(480, 272)}});
  const CliRun run = CopyCaptures(device, "--format png --size 240x136 --rotate 90 --timestamp");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string written = ReadFileBytes(dir / "out/live-20120317-0905.png");
  EXPECT_EQ(PngNativeSize(written), (ImageSize{136, 240}));
}

// Without --overwrite the existing shot.bmp is left alone and counted as 0 converted. With
// --overwrite it is replaced and counted as 1.
TEST_F(CaptureCliTest, ExistingFilesAreKeptUnlessToldAndFailuresExitOne) {
  CaptureDevice device(1, {{"shot", "", Bitmap(16, 16)}});
  WriteFileBytes(dir / "out/shot.bmp", "mine");
  EXPECT_EQ(CopyCaptures(device, "").out, Converted(0));
  EXPECT_EQ(ReadFileBytes(dir / "out/shot.bmp"), "mine");
  EXPECT_EQ(CopyCaptures(device, "--overwrite").out, Converted(1));
  EXPECT_EQ(ReadFileBytes(dir / "out/shot.bmp"), Bitmap(16, 16));

  // Option values the tool rejects end the run with exit code 2, whatever the device holds.
  const struct {
    const char* what;
    const char* options;
    int code;
  } cases[] = {
      {"unknown format", "--format webp", 2},
      {"size out of range", "--size 5000x10", 2},
      {"odd turn", "--rotate 45", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyCaptures(device, c.options).code, c.code) << c.what;

  // The data starts like a bitmap but is not one, so saving it as JPEG fails. The run exits 1,
  // prints kSaveFailed with the full target path and leaves no bad.jpg behind.
  CaptureDevice broken(1, {{"bad", "", "BM but no picture"}});
  const CliRun run = CopyCaptures(broken, "--format jpg");
  EXPECT_EQ(run.code, 1);
  const std::u16string target = TextFromPath(dir / "out/bad.jpg");
  EXPECT_EQ(run.err, Utf16ToUtf8(FormatMessage(msg::kSaveFailed, {target})) + "\n");
  EXPECT_FALSE(fs::exists(dir / "out/bad.jpg"));
}

}  // namespace
}  // namespace quill
