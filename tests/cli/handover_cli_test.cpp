// quillmap-cli favourites, translate-names and send-rows as a script runs them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/route_editor_peer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

class HandoverCliTest : public ::testing::Test {
 protected:
  HandoverCliTest() {
    // mkdtemp replaces the XXXXXX in place, giving this test a private runtime folder so peers
    // from other runs are never found.
    char name[] = "/tmp/qhcXXXXXX";
    runtime_ = ::mkdtemp(name);
  }
  // The error_code overload of remove_all keeps a cleanup failure from throwing out of the
  // destructor.
  ~HandoverCliTest() override {
    std::error_code ec;
    std::filesystem::remove_all(runtime_, ec);
  }

  struct Run {
    int code;
    std::string out, err;
  };
  // The tool finds its peers under XDG_RUNTIME_DIR: a folder of this test's own.
  Run Cli(const std::string& args) {
    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    const std::string command =
        "XDG_RUNTIME_DIR='" + runtime_.string() + "' " + QUILL_CLI_PATH + " " + args + " >" + out + " 2>" + err;
    // std::system returns a wait status; a run ended by a signal rather than an exit is reported
    // as code -1.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  }
  std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }
  // The tool and any peer meet in this folder under the private runtime folder.
  std::filesystem::path bus_folder() const { return runtime_ / "quillmap"; }

  ScratchFolder dir;
  std::filesystem::path runtime_;
};

TEST_F(HandoverCliTest, FavouritesOfADeviceFolderWithAndWithoutHome) {
  // Device folder kept with the test data, named relative to QUILL_TEST_DATA_DIR.
  const std::string device = std::string("'") + QUILL_TEST_DATA_DIR + "/../device/fixtures/favourites'";
  ASSERT_EQ(Cli("favourites " + device + " " + P("fav.csv")).code, 0);
  // Without --include-home, only the Office favourite is written.
  EXPECT_EQ(Cli("dump " + P("fav.csv")).out, "Office\t-3.70380\t40.41680\t\t\n");
  ASSERT_EQ(Cli("favourites --include-home " + device + " " + P("all.csv")).code, 0);
  const std::string all = Cli("dump " + P("all.csv")).out;
  EXPECT_NE(all.find("Home\t2.17340\t41.38500\t\tCasa\n"), std::string::npos) << all;
  EXPECT_NE(all.find("Recent\t"), std::string::npos) << all;

  // P("") names the scratch folder itself, which has no MapSettings.cfg: the run fails naming that
  // file and creates no output.
  const Run missing = Cli("favourites " + P("") + " " + P("none.csv"));
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("MapSettings.cfg"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
}

TEST_F(HandoverCliTest, TranslateNamesPrintsTheCountAndFailuresGoToStandardError) {
  // Only the file with a non-ASCII character needs a new name, so the count printed is 1 and
  // plain.ov2 is left alone.
  WriteBytes(dir / "中.ov2", "x");
  WriteBytes(dir / "plain.ov2", "x");
  const Run escaped = Cli("translate-names --to-device " + P(""));
  EXPECT_EQ(escaped.code, 0) << escaped.err;
  EXPECT_EQ(escaped.out, "Transladar 1 ficheros/carpeta\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "}J+O.ov2"));

  // Recreating the original name and translating back collides with it: exit 1, nothing on
  // standard output, and the error says the file already exists.
  WriteBytes(dir / "中.ov2", "again");
  const Run clash = Cli("translate-names --to-files " + P(""));
  EXPECT_EQ(clash.code, 1);
  EXPECT_EQ(clash.out, "");
  EXPECT_NE(clash.err.find("ya existe"), std::string::npos) << clash.err;

  // Giving neither direction or both is a usage error, exit 2.
  EXPECT_EQ(Cli("translate-names " + P("")).code, 2);
  EXPECT_EQ(Cli("translate-names --to-device --to-files " + P("")).code, 2);
}

TEST_F(HandoverCliTest, SendRowsReachesTheRouteEditorOrSaysNoneTookThem) {
  WriteBytes(dir / "a.ov2", Ov2Of({"Uno", "Dos", "Tres"}));
  // No peer is listening yet, so the rows cannot be handed over and the run exits 1.
  const Run alone = Cli("send-rows " + P("a.ov2"));
  EXPECT_EQ(alone.code, 1);
  EXPECT_NE(alone.err.find("Trailquill está ocupado"), std::string::npos) << alone.err;

  // The peer starts after the first run, ready to accept, in the folder the tool looks in.
  RouteEditorPeer peer(bus_folder(), RouteEditorPeer::Behaviour::kReady);
  // --rows 1,3 picks the first and third rows, which arrive together as one message of two rows.
  const Run sent = Cli("send-rows --rows 1,3 " + P("a.ov2"));
  EXPECT_EQ(sent.code, 0) << sent.err;
  const auto received = peer.received();
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].size(), 2u);
  EXPECT_EQ(received[0][0].texts[kColName], u"Uno");
  EXPECT_EQ(received[0][1].texts[kColName], u"Tres");
  EXPECT_EQ(received[0][1].texts[kColLng], u"1.02000");
}

}  // namespace
}  // namespace quill
