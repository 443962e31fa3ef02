// quillmap-cli geocode and update-check against servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

class GeocodeCliTest : public ::testing::Test {
 protected:
  // Runs the tool offline with every endpoint it may use on this test's server.
  CliRun Cli(const std::string& args) {
    // The geocoder and the update check use the same loopback address; each test registers only
    // the paths it expects to be asked.
    const std::string url = server_.Url("");
    return RunCli("QUILLMAP_OFFLINE=1 QUILLMAP_GEOCODER_PROTOCOL=google QUILLMAP_GEOCODER_URL=" + url +
                      " QUILLMAP_UPDATE_URL=" + url,
                  args, dir_.path());
  }
  // Quotes a scratch path so the shell passes it as one argument.
  std::string P(const std::string& name) { return "'" + (dir_ / name).string() + "'"; }
  void WriteRows() {
    // Sol already has longitude and latitude; Casa and Bar have only an address. Lines end in CRLF
    // and text fields are quoted. Bar's address holds '&' and '#', which must be escaped in the
    // request.
    WriteBytes(dir_ / "in.csv",
               "-3.70379,40.41678,\"Sol\",\"\"\r\n,,\"Casa\",\"Calle Mayor 1 (casa)\"\r\n"
               ",,\"Bar\",\"Bar & Grill #2\"\r\n");
  }

  ScratchFolder dir_;
  test::LoopbackServer server_;
};

std::string Found(const std::string& address) {
  return "<GeocodeResponse><status>OK</status><result><formatted_address>" + address +
         "</formatted_address><geometry><location><lat>40.5</lat><lng>-3.5</lng></location></geometry></result>"
         "</GeocodeResponse>";
}

TEST_F(GeocodeCliTest, RowsChosenOrAllRowsWithoutTheAnswer) {
  WriteRows();
  // The handler echoes the asked address plus ", Madrid", so the dump shows exactly which text was
  // sent.
  server_.Handle("GET", "/maps/api/geocode/xml", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content(Found(q.get_param_value("address") + ", Madrid"), "text/xml");
  });
  // --rows 3 limits the work to the third row, Bar, so exactly one request is made.
  CliRun run = Cli("geocode --coordinates --rows 3 " + P("in.csv") + " " + P("rows.csv"));
  EXPECT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(server_.Requests().size(), 1u);
  // Spaces, '&' and '#' arrive percent-encoded as %20, %26 and %23.
  EXPECT_EQ(server_.Requests()[0].target, "/maps/api/geocode/xml?address=Bar%20%26%20Grill%20%232&sensor=false");
  // Geocoded rows get the answer's coordinates with five decimals and a comment of the form "asked
  // => found"; Sol and Casa come out unchanged.
  EXPECT_EQ(Cli("dump " + P("rows.csv")).out,
            "Sol\t-3.70379\t40.41678\t\t\nCasa\t\t\t\tCalle Mayor 1 (casa)\n"
            "Bar\t-3.50000\t40.50000\t\tBar & Grill #2 => Bar & Grill #2, Madrid\n");

  // Without --rows, every row lacking coordinates is asked: Casa and Bar add two requests to the
  // earlier one. Casa's answer, "Calle Mayor 1, Madrid", shows the parenthesised part was left out
  // of the request.
  EXPECT_EQ(Cli("geocode --coordinates " + P("in.csv") + " " + P("all.csv")).code, 0);
  EXPECT_EQ(server_.Requests().size(), 3u) << "Sol has its coordinates and is not asked";
  EXPECT_EQ(Cli("dump " + P("all.csv")).out,
            "Sol\t-3.70379\t40.41678\t\t\n"
            "Casa\t-3.50000\t40.50000\t\tCalle Mayor 1 (casa) => Calle Mayor 1, Madrid\n"
            "Bar\t-3.50000\t40.50000\t\tBar & Grill #2 => Bar & Grill #2, Madrid\n");
}

TEST_F(GeocodeCliTest, StopMessageGoesToStandardErrorAndTheRowsBeforeAreWritten) {
  WriteRows();
  int calls = 0;
  // The first request succeeds and every later one is refused; `calls` is captured by reference so
  // it counts across requests.
  server_.Handle("GET", "/maps/api/geocode/xml", [&calls](const httplib::Request&, httplib::Response& r) {
    r.set_content(++calls == 1 ? Found("Calle Mayor 1, Madrid") : "<status>REQUEST_DENIED</status>", "text/xml");
  });
  CliRun run = Cli("geocode --coordinates " + P("in.csv") + " " + P("out.csv"));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "No se puede utilizar el servicio de consulta\n\nPor favor vuelva a intentar m\xC3\xA1s tarde\n");
  // Casa, answered before the refusal, is kept in the output; Bar, whose request was refused, is
  // written unchanged.
  EXPECT_EQ(Cli("dump " + P("out.csv")).out,
            "Sol\t-3.70379\t40.41678\t\t\n"
            "Casa\t-3.50000\t40.50000\t\tCalle Mayor 1 (casa) => Calle Mayor 1, Madrid\n"
            "Bar\t\t\t\tBar & Grill #2\n");
}

TEST_F(GeocodeCliTest, UsageMistakes) {
  WriteRows();
  // Four misuses: no mode switch, both modes, no output file, and --rows 4 when the file has three
  // rows. Each must exit 2 before any request.
  for (const char* args : {"geocode in.csv out.csv", "geocode --coordinates --addresses in.csv out.csv",
                           "geocode --addresses in.csv", "geocode --addresses --rows 4 in.csv out.csv"}) {
    std::string line = args;
    // Each bare file name is swapped for its quoted scratch path before the command runs.
    for (const char* name : {"in.csv", "out.csv"}) {
      const std::size_t at = line.find(name);
      if (at != std::string::npos) line.replace(at, std::string(name).size(), P(name));
    }
    EXPECT_EQ(Cli(line).code, 2) << args;
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(GeocodeCliTest, UpdateCheckPrintsTheNoticeAndWaitsAWeek) {
  // The notice is served with a single-byte accented character, and the printed text shows the
  // same words encoded as UTF-8.
  server_.Handle("GET", "/Quillnote/VersionEs.inf", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("v999.0 Nueva versi\xF3n", "text/plain");
  });
  // An unrelated setting already in the file must survive the rewrite that stores the notice time.
  WriteBytes(dir_ / "q.ini", "[Options]\r\nShow Distance=0\r\n");
  CliRun run = Cli("update-check --settings " + P("q.ini"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "La nueva versi\xC3\xB3n est\xC3\xA1 disponible\nv999.0 Nueva versi\xC3\xB3n\n"
            "Haga clic para navegar por la p\xC3\xA1gina web de descarga\n");
  // After a notice, Last Notify is written; the second run inside the week prints nothing and
  // makes no request.
  EXPECT_NE(ReadBytes(dir_ / "q.ini").find("Last Notify="), std::string::npos);
  EXPECT_NE(ReadBytes(dir_ / "q.ini").find("Show Distance=0"), std::string::npos);
  run = Cli("update-check --settings " + P("q.ini"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(server_.Requests().size(), 1u) << "within the week nothing is asked";
}

}  // namespace
}  // namespace quill
