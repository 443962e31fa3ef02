// The page's own script under node, with a stand-in for Leaflet and the DOM
// (map_page_harness.js): the ready word, the page messages its actions queue, and the
// calls the program makes. Skipped where node is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/file_replacement.h"
#include "editing/editing_fixture.h"
#include "online/map_page.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::ReadBytes;
using testing::ScratchFolder;

// system returns 0 only when node starts and exits cleanly; its output is thrown away.
bool HaveNode() { return std::system("node --version >/dev/null 2>&1") == 0; }

// What the harness printed for the page of `doc`; empty when it failed.
std::string RunHarness(const Document& doc, const MapPageOptions& o) {
  // The page and node's output both go into the scratch folder.
  ScratchFolder scratch;
  // If the page cannot be written, an empty string comes back without running node.
  if (!ReplaceFileContent(scratch / "page.html", BuildMapPage(doc, o).html)) return {};
  // Both paths are single-quoted for the shell, and stdout and stderr go to one file so a
  // failure's messages appear in the assertion text.
  const std::string command = "node '" + std::string(QUILL_TEST_DATA_DIR) + "/map_page_harness.js' '" +
                              (scratch / "page.html").string() + "' >'" + (scratch / "out").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = ReadBytes(scratch / "out");
  // A failed exit is reported, yet the output is still returned so the caller's comparison also
  // shows what happened.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return out;
}

// The harness prints one line per event, and the row values come back tab-escaped as the page
// sends them: a click sends code 3, then the marker becomes draggable, a drag sends code 2 with
// new coordinates, followed by delete (4), add (0), edit request (5) and update (2).
TEST(MapPageScriptTest, PageReportsReadyAndQueuesEveryActionInOrder) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  Document doc;
  AddRows(doc, {Cells{u"Uno </script>", u"1.00000", u"40.00000", u"+1", u"say \"hi\" \u2028'"},
                Cells{u"Dos", u"2.00000", u"41.00000", u"", u""}});
  MapPageOptions o;
  o.nonce = "n0nce";
  const std::string out = RunHarness(doc, o);
  // node writes U+2028 as it is
  const std::string values = "Uno </script>\\t1.00000\\t40.00000\\t+1\\tsay \\\"hi\\\" \u2028'";
  EXPECT_EQ(out,
            "blocks 1\n"
            "before load \"\"\n"
            "tiles \"grid\"\n"
            "ready \"Quillmap\"\n"
            "empty \"\"\n"
            "markers 2\n"
            "fitted 2\n"
            "first values [\"Uno </script>\",\"1.00000\",\"40.00000\",\"+1\",\"say \\\"hi\\\" \u2028'\"]\n"
            "draggable before false\n"
            "click \"<\\t3\\t" + values + "\"\n"
            "draggable after true\n"
            "drag \"<\\t2\\t" + values + "\\t-3.25000\\t40.50000\\tsay \\\"hi\\\" \u2028'\"\n"
            "delete \"<\\t4\\t" + values + "\"\n"
            "add \"<\\t0\\tUno </script>\\t-3.25000\\t40.50000\\t+1\\tsay \\\"hi\\\" \u2028'\"\n"
            "edit \"<\\t5\\t" + values + "\\t4\"\n"
            "update \"<\\t2\\t" + values + "\\t-3.25000\\t40.50000\\ttyped here now\"\n"
            "draggable closed false\n"
            "after batch [\"Dos\",\"New <1>\"]\n"
            "lng first false\n"
            "after removal [\"Dos\"]\n"
            "shown [\"Dos\",\"Shown\"]\n");
}

// The tile template reaches the layer unchanged, with an attribution naming the template's host
// and port.
TEST(MapPageScriptTest, TileTemplateAndAttributionReachTheTileLayer) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  Document doc;
  AddRows(doc, {Cells{u"Uno", u"1.00000", u"40.00000", u"", u""}});
  MapPageOptions o;
  o.nonce = "n0nce";
  o.tile_url = "http://127.0.0.1:9/{z}/{x}/{y}.png";
  const std::string out = RunHarness(doc, o);
  EXPECT_NE(out.find("tiles {\"url\":\"http://127.0.0.1:9/{z}/{x}/{y}.png\",\"attribution\":\"Tiles \u00a9 127.0.0.1:9\"}\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace quill
