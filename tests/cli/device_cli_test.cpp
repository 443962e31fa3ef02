// quillmap-cli device against a fake device on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/string_ids.h"
#include "core/string_table.h"
#include "support/loopback_server.h"
#include "cli/cli_run.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;
using test::LoopbackServer;

// The string table text for `id` in UTF-8 with a newline: exactly the line the tool writes to
// standard error.
std::string Message(int id) { return Utf16ToUtf8(LoadText(id)) + "\n"; }

// Makes the fake device answer `method` on `path` with `status` and `body`, sent as text/html.
void Answer(LoopbackServer& server, const std::string& method, const std::string& path, int status,
            const std::string& body) {
  server.Handle(method, path, [status, body](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "text/html");
  });
}

// One listing row: the file name is the link text (the link itself always ends in "/x"), followed
// by a date cell and a size cell.
std::string Row(const std::string& folder, const std::string& text, const std::string& date) {
  return "<tr><td><a href=\"" + folder + "/x\">" + text + "</a></td><td>" + date + "</td><td>1 KB</td></tr>";
}

class DeviceCliTest : public ::testing::Test {
 protected:
  // Points the tool at the loopback server unless `url` is given. In either case the URL is
  // single-quoted for the shell.
  CliRun Device(const std::string& args, const std::string& url = "") {
    return RunCli("QUILLMAP_DEVICE_URL='" + (url.empty() ? server.Url("") : url) + "'", "device " + args, dir.path());
  }
  std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }
  // The listing holds four entries, deliberately not in the order the list command prints them.
  void ServePois() {
    Answer(server, "GET", "/personal/pois/",  200,
           "<table>" + Row("/personal/pois", "b.ov2", "") + Row("/personal/pois", "a.vif", "") +
               Row("/personal/pois", "Mis sitios.ov2", "") + Row("/personal/pois", "b.bmp", "") + "</table>");
  }

  ScratchFolder dir;
  LoopbackServer server;
};

TEST_F(DeviceCliTest, ListPrintsEachListInTableOrder) {
  ServePois();
  CliRun run = Device("list");
  EXPECT_EQ(run.code, 0) << run.err;
  // Lines are type, a tab, then the name without its extension, grouped as ov2, bmp, vif whatever
  // the listing's order.
  EXPECT_EQ(run.out, "ov2\tMis sitios\nov2\tb\nbmp\tb\nvif\ta\n");
}

// get takes the name without extension and fetches <name>.ov2, space included. A name with no
// handler on the server exits 1 with kDeviceReadFailed and creates no file.
TEST_F(DeviceCliTest, GetSavesTheFileOrSaysWhyNot) {
  Answer(server, "GET", "/personal/pois/Mis sitios.ov2", 200, "ov2 bytes");
  CliRun run = Device("get 'Mis sitios' " + P("out.ov2"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir / "out.ov2"), "ov2 bytes");

  run = Device("get missing " + P("missing.ov2"));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Message(msg::kDeviceReadFailed));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.ov2"));
}

// --with bmp sends Ruta.bmp in the same POST as Ruta.ov2, each as a part with its own filename.
TEST_F(DeviceCliTest, PutSendsTheSetAndReportsTheDevicesAnswer) {
  WriteBytes(dir / "Ruta.ov2", Ov2Of({"Uno"}));
  WriteBytes(dir / "Ruta.bmp", "BM");
  Answer(server, "POST", "/personal/pois", 200, "");
  CliRun run = Device("put " + P("Ruta.ov2") + " --with bmp");
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string body = server.Requests().back().body;
  EXPECT_NE(body.find("filename=\"Ruta.ov2\""), std::string::npos);
  EXPECT_NE(body.find("filename=\"Ruta.bmp\""), std::string::npos);

  // An answer body of "Status 507" turns an HTTP 200 into a failure reported as
  // kAssociatedOutOfMemory.
  Answer(server, "POST", "/personal/pois", 200, "Status 507");
  run = Device("put " + P("Ruta.ov2"));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Message(msg::kAssociatedOutOfMemory));

  // No Ruta.ogg exists, so asking for it ends in kFileSystemError. png is not accepted for --with,
  // so that run is a usage error.
  EXPECT_EQ(Device("put " + P("Ruta.ov2") + " --with ogg").err, Message(msg::kFileSystemError));
  EXPECT_EQ(Device("put " + P("Ruta.ov2") + " --with png").code, 2);
}

// A KML file is first made with the tool itself. put must then send it converted, under the same
// base name with .ov2.
TEST_F(DeviceCliTest, PutOfAnotherFormatGoesUpAsOv2) {
  Answer(server, "POST", "/personal/pois", 200, "");
  WriteBytes(dir / "src.ov2", Ov2Of({"Uno", "Dos"}));
  ASSERT_EQ(std::system((std::string(QUILL_CLI_PATH) + " convert " + P("src.ov2") + " " + P("Sitios.kml")).c_str()),
            0);
  CliRun run = Device("put " + P("Sitios.kml"));
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string body = server.Requests().back().body;
  const std::string head = "filename=\"Sitios.ov2\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  ASSERT_NE(body.find(head), std::string::npos);
  // Everything after the part's headers is the file data sent to the device.
  const std::string ov2 = body.substr(body.find(head) + head.size());
  EXPECT_TRUE(ov2[0] == '\x01' || ov2[0] == '\x02');  // an area or POI record, not XML
  EXPECT_NE(ov2.find("Dos"), std::string::npos);
}

TEST_F(DeviceCliTest, RmDeletesTheListedFilesOfTheSet) {
  ServePois();
  // Every other request, each DELETE included, is answered with 200. The listing handler stays in
  // place.
  server.HandleAll([](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  CliRun run = Device("rm b");
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> deleted;
  for (const auto& request : server.Requests()) {
    if (request.method == "DELETE") deleted.push_back(request.target);
  }
  // Only the files named b are deleted, in the order the listing gives them.
  EXPECT_EQ(deleted, (std::vector<std::string>{"/personal/pois/b.ov2", "/personal/pois/b.bmp"}));
  // A name that matches nothing exits 1 with kDeviceDeleteFailed.
  run = Device("rm nothing");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Message(msg::kDeviceDeleteFailed));
}

// /dumps answers 404, so the captures are read from /personal/screendump instead. They are printed
// in the reverse of the listing's order: name without .png, a tab, then the date cell.
TEST_F(DeviceCliTest, CapturesOfAScreendumpDevice) {
  Answer(server, "GET", "/dumps", 404, "<html>not found</html>");
  Answer(server, "GET", "/personal/screendump", 200,
         Row("/personal/screendump", "s1.png", "01/02/2024") + Row("/personal/screendump", "s2.png", "02/02/2024"));
  CliRun run = Device("captures");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "s2\t02/02/2024\ns1\t01/02/2024\n");
}

// Nothing listens on the closed port, so the tool reports kDeviceConnectFailed and exits 1.
TEST_F(DeviceCliTest, NoDevice) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
  CliRun run = Device("list", closed);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Message(msg::kDeviceConnectFailed));
  // A device endpoint that is off (as offline makes every address off this machine) is no device.
  run = Device("list", "none");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Message(msg::kDeviceConnectFailed));
  // An unknown device subcommand is a usage error and exits 2.
  EXPECT_EQ(Device("frobnicate").code, 2);
}

}  // namespace
}  // namespace quill
