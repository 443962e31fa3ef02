// quillmap-cli map-page and map-messages, as a script uses them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

class MapCliTest : public ::testing::Test {
 protected:
  // Uno's comment holds a closing script tag; Tres has no latitude, so it can never become a
  // marker.
  void SetUp() override {
    // name, latitude, longitude, telephone, comment
    WriteBytes(dir / "in.txt", "Uno\t40.00000\t1.00000\t\t</script>\nDos\t41.00000\t2.00000\t\t\nTres\t\t3.00000\t\t\n");
  }
  int Cli(const std::string& args) {
    // Output is discarded; only the exit status is checked.
    const std::string command = std::string(QUILL_CLI_PATH) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }
  std::string Dump(const std::string& name) {
    const std::string out = (dir / "dump").string();
    // The exit status of dump is ignored; a failed dump shows up as unexpected text.
    std::system((std::string(QUILL_CLI_PATH) + " dump " + P(name) + " >" + out).c_str());
    return ReadBytes(out);
  }

  ScratchFolder dir;
};

// Counts occurrences by resuming the search one character after each match, so overlapping matches
// count too.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(MapCliTest, MapPageTakesTheRowsAsTheSelection) {
  struct Case {
    const char* rows;
    std::size_t markers;
  };
  // Without --rows, the rows with both coordinates are marked, Uno and Dos, giving 2; rows 1-3
  // also give 2 because Tres lacks a latitude; row 3 alone gives 0.
  const Case cases[] = {{"", 2}, {"--rows 2", 1}, {"--rows 1-3", 2}, {"--rows 3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ASSERT_EQ(Cli(std::string("map-page ") + c.rows + " " + P("in.txt") + " " + P("out.html")), 0);
    const std::string page = ReadBytes(dir / "out.html");
    // Each marker starts with a tab and "['" in the page, while the three script openings stay the
    // same for every selection.
    EXPECT_EQ(Count(page, "\t['"), c.markers);
    EXPECT_EQ(Count(page, "<script"), 3u);
  }
  // Row 9 is past the three rows: exit 1 and no page file.
  EXPECT_EQ(Cli("map-page --rows 9 " + P("in.txt") + " " + P("bad.html")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.html"));
  // Without an output file the command is a usage error, exit 2.
  EXPECT_EQ(Cli("map-page " + P("in.txt")), 2);
}

TEST_F(MapCliTest, MapMessagesAppliesWhatFollowsTheReadyWord) {
  // After the ready line, the code-2 line moves Dos and sets its comment, the code-4 line for Uno
  // removes it, the code-0 line appends Cuatro, and the Nobody line and the garbage line change
  // nothing.
  WriteBytes(dir / "messages",
             "<\t4\tUno\t1.00000\t40.00000\t\t</script>\n"  // before ready: ignored
             "Quillmap\r\n"
             "<\t2\tDos\t2.00000\t41.00000\t\t\t-3.50000\t42.50000\tmoved\n"
             "<\t4\tUno\t1.00000\t40.00000\t\t</script>\n"
             "<\t0\tCuatro\t4.00000\t44.00000\t\tnew\n"
             "<\t4\tNobody\t9.00000\t9.00000\t\t\n"
             "garbage\n");
  ASSERT_EQ(Cli("map-messages " + P("in.txt") + " " + P("messages") + " " + P("out.txt")), 0);
  EXPECT_EQ(Dump("out.txt"),
            "Dos\t-3.50000\t42.50000\t\tmoved\n"
            "Tres\t3.00000\t\t\t\n"
            "Cuatro\t4.00000\t44.00000\t\tnew\n");
  // A missing messages file fails with exit 1 and writes no output.
  EXPECT_EQ(Cli("map-messages " + P("in.txt") + " " + P("missing") + " " + P("out2.txt")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "out2.txt"));
}

}  // namespace
}  // namespace quill
