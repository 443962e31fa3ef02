// quillmap-cli on .ov2 files: what info reports, the layout and mark switches, the
// settings it follows, and wide names on the way out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

struct CliResult {
  int code;
  std::string out, err;
};

class Ov2CliTest : public ::testing::Test {
 protected:
  // `env` is put in front of the command as shell assignments; the capture files are removed after
  // each run so dir.Names() later sees only the files a test made.
  CliResult Cli(const std::string& args, const std::string& env = "") {
    std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    std::string command = env + " " + QUILL_CLI_PATH + " " + args + " >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    CliResult run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
  }
  std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }

  ScratchFolder dir;
};

// Four bytes, least significant first; for example 100 gives 0x64, 0, 0, 0.
std::string Le32(std::uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

TEST_F(Ov2CliTest, InfoReportsKindCompactFlagAndMark) {
  // Both mark blocks below are 21 bytes and start with 0x64, the same size and first byte the
  // settings case later finds in front of the converted file.
  const std::string camera_mark = std::string("\x64\x15\0\0\0\x56\x33\xA2\x0B\x01\0\0\0\x01\0\0\xB1\0\0\0\0", 21);
  const std::string camera = std::string("\x1E\x81", 2) + Le32(100) + Le32(200) + "\x0B";
  const std::string compact =
      std::string("\x1D\x07", 2) + Le32(0) + Le32(0) + std::string("\x05\x01\x41\x21\x42\x21\x43\x21", 8);
  const std::string other_mark = std::string("\x64\x15\0\0\0", 5) + std::string(16, '\x07');
  struct {
    const char* name;
    std::string bytes;
    const char* info;
  } cases[] = {
      {"plain.ov2", Ov2Of({"Uno"}), "kind: 0\nrows: 1\ncompact: 0\nmark: none\n"},
      {"camera.ov2", camera_mark + camera, "kind: 1\nrows: 1\ncompact: 0\nmark: camera\n"},
      {"compact.ov2", compact, "kind: 0\nrows: 1\ncompact: 1\nmark: none\n"},
      {"other.ov2", other_mark + Ov2Of({"Uno", "Dos"}), "kind: 0\nrows: 2\ncompact: 0\nmark: other\n"},
  };
  // Each file is written and then described by info; a failing case is named in the message.
  for (const auto& c : cases) {
    WriteBytes(dir / c.name, c.bytes);
    CliResult run = Cli("info " + P(c.name));
    EXPECT_EQ(run.code, 0) << c.name << run.err;
    EXPECT_EQ(run.out, c.info) << c.name;
  }
  EXPECT_EQ(Cli("dump " + P("camera.ov2")).out, "C\xC3\xA1mara de Seguridad\t0.00100\t0.00200\t50\tFijo\n");
}

TEST_F(Ov2CliTest, LayoutAndMarkFollowSwitchesAndSettings) {
  WriteBytes(dir / "in.ov2", Ov2Of({"Uno", "Dos", "Tres"}));
  ASSERT_EQ(Cli("convert " + P("in.ov2") + " " + P("default.ov2")).code, 0);
  EXPECT_EQ(ReadBytes(dir / "default.ov2")[0], '\x01');  // Optimise POI is on by default
  ASSERT_EQ(Cli("convert --plain " + P("in.ov2") + " " + P("plain.ov2")).code, 0);
  // --plain output is the input byte for byte.
  EXPECT_EQ(ReadBytes(dir / "plain.ov2"), ReadBytes(dir / "in.ov2"));
  ASSERT_EQ(Cli("convert --plain --mark " + P("in.ov2") + " " + P("mark.ov2")).code, 0);
  // --mark adds the tool's own mark, which info reports as "program".
  EXPECT_EQ(Cli("info " + P("mark.ov2")).out, "kind: 0\nrows: 3\ncompact: 0\nmark: program\n");

  // A settings file is followed only when named; the user's own file never is.
  WriteBytes(dir / "quillmap.ini", "[Options]\nOptimise POI=0\nSignal Mark=1\n");
  const std::string user = "QUILLMAP_INI=" + P("quillmap.ini");
  // The file named by QUILLMAP_INI is ignored, so the output matches the default conversion.
  ASSERT_EQ(Cli("convert " + P("in.ov2") + " " + P("user.ov2"), user).code, 0);
  EXPECT_EQ(ReadBytes(dir / "user.ov2"), ReadBytes(dir / "default.ov2"));
  // The named settings turn Optimise POI off and Signal Mark on, so the result is the plain input
  // with a 21-byte mark in front.
  ASSERT_EQ(Cli("convert --settings " + P("quillmap.ini") + " " + P("in.ov2") + " " + P("set.ov2")).code, 0);
  const std::string set = ReadBytes(dir / "set.ov2");
  ASSERT_EQ(set.size(), 21 + ReadBytes(dir / "in.ov2").size());
  EXPECT_EQ(set.substr(21), ReadBytes(dir / "in.ov2"));
  EXPECT_EQ(set[0], '\x64');
}

TEST_F(Ov2CliTest, WideNamesSurviveAndDumpAsUtf8) {
  // ">>" and TomTom codes: U+4E2D, U+6587, then "1" as the phone after '>'.
  std::string name = std::string(">>\xF1\x82", 4);
  // The size field counts the whole record: 1 type byte, 4 size bytes and 8 coordinate bytes make
  // 13, plus 4 name bytes and the terminating zero, 18 in all.
  WriteBytes(dir / "in.ov2", std::string("\x02", 1) + Le32(14 + 2 + 2) + Le32(0) + Le32(0) + name + std::string(1, '\0'));
  EXPECT_EQ(Cli("dump " + P("in.ov2")).out, "\xE4\xB8\xAD\t0.00000\t0.00000\t\t\n");
  // A convert round trip must keep the name, so its dump matches the original's.
  ASSERT_EQ(Cli("convert " + P("in.ov2") + " " + P("out.ov2")).code, 0);
  EXPECT_EQ(Cli("dump " + P("out.ov2")).out, "\xE4\xB8\xAD\t0.00000\t0.00000\t\t\n");
}

TEST_F(Ov2CliTest, FailedWriteLeavesNoFile) {
  WriteBytes(dir / "in.ov2", Ov2Of({"Uno"}));
  // The folder `missing` does not exist, so the write fails: exit 1, a message on standard error,
  // and the scratch folder still holds only the input file.
  CliResult run = Cli("convert " + P("in.ov2") + " " + P("missing/out.ov2"));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err, "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"in.ov2"}));
}

}  // namespace
}  // namespace quill
