// Opening from and saving to a fake device on 127.0.0.1 through the real file road.
#include "device/device_file_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "net/curl_http_client.h"
#include "support/loopback_server.h"
#include "support/platform_stubs.h"
#include "support/recording_observer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using test::LoopbackServer;
using namespace quill::testing;

// The window's side, scripted.
class ScriptedHost : public DeviceCommandHost {
 public:
  // Answers for successive list dialogs, taken from the front; when none are left, a default
  // choice is returned.
  std::deque<OpenDeviceChoice> choices;
  // The files picked in the save dialog; the default of 1 picks only bit 0.
  std::optional<AssociatedFileMask> mask = 1;
  // Host calls in the order they happened; some tests compare the whole log.
  std::vector<std::string> events;
  std::filesystem::path icon;
  // The picture's bytes are read as soon as it is handed over, so they can be checked against what
  // the device served.
  std::string icon_bytes;

  // Logs how many entries list 0 of the listing holds, then returns the next scripted choice.
  OpenDeviceChoice ChooseDeviceFile(const DeviceListing& listing, DeviceLink&) override {
    events.push_back("dialog " + std::to_string(listing.list(0).size()));
    if (choices.empty()) return {};
    OpenDeviceChoice choice = choices.front();
    choices.pop_front();
    return choice;
  }
  std::optional<AssociatedFileMask> ChooseFilesToSave(const std::filesystem::path& document) override {
    events.push_back("save dialog " + document.filename().string());
    return mask;
  }
  // Runs the job inline, so each transfer finishes before the call returns; the status id is
  // logged first.
  int RunTransfer(int status_id, const std::function<int()>& job) override {
    events.push_back("transfer " + std::to_string(status_id));
    return job();
  }
  void BroadcastDeviceState(bool connected) override { events.push_back(connected ? "state 1" : "state 0"); }
  void SetWaitCursor(bool) override {}
  void ShowDeviceDocumentIcon(const std::filesystem::path& bitmap) override {
    icon = bitmap;
    icon_bytes = ReadBytes(bitmap);
  }
};

// A bare listing page with one link per name under /personal/pois/, without date or size cells.
std::string PoiPage(const std::vector<std::string>& files) {
  std::string page = "<html><table>";
  for (const std::string& f : files) page += "<tr><td><a href=\"/personal/pois/" + f + "\">" + f + "</a></td></tr>";
  return page + "</table></html>";
}

class DeviceFileCommandsTest : public ::testing::Test {
 protected:
  // Members are initialized in declaration order. files_ needs doc_, state_, options_ and the
  // scripted helpers above it, link_ needs http_ and the server's base URL, and commands_ takes
  // all of them.
  DeviceFileCommandsTest()
      : files_(doc_, state_, options_, {&prompter_, &chooser_, &status_, nullptr}),
        link_(http_, server_.Url("")),
        commands_(doc_, state_, files_, prompter_, status_, link_, scratch_, host_) {}

  // Gives the loopback server a fixed status and body for one method and path.
  void Serve(const std::string& method, const std::string& path, int status, const std::string& body) {
    server_.Handle(method, path, [status, body](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/octet-stream");
    });
  }
  // The targets of every request with this method, in the order the server received them.
  std::vector<std::string> Sent(const std::string& method) const {
    std::vector<std::string> targets;
    for (const auto& r : server_.Requests()) {
      if (r.method == method) targets.push_back(r.target);
    }
    return targets;
  }
  // Writes the file into the scratch folder and opens it through the normal file dispatch, so the
  // document has a real path and type.
  void OpenLocal(const std::string& name, const std::string& bytes) {
    WriteBytes(folder_ / name, bytes);
    ASSERT_TRUE(files_.OpenPath(folder_.U(name)));
  }
  // The body of the first POST, or empty when nothing was uploaded.
  std::string Upload() const {
    for (const auto& r : server_.Requests()) {
      if (r.method == "POST") return r.body;
    }
    return {};
  }

  ScratchFolder folder_;
  LoopbackServer server_;
  Document doc_;
  OpenFileState state_;
  FileOptions options_;
  ScriptedPrompter prompter_;
  ScriptedChooser chooser_;
  RecordingStatus status_;
  FileDispatch files_;
  CurlHttpClient http_;
  DeviceLink link_;
  DeviceScratch scratch_;
  ScriptedHost host_;
  DeviceFileCommands commands_;
};

// The chosen set is downloaded along with its picture and loaded as an untitled document, titled
// with the set's name, and no prompt appears.
TEST_F(DeviceFileCommandsTest, OpenedSetBecomesAnUntitledFileWithTheDevicesName) {
  Serve("GET", "/personal/pois/", 200, PoiPage({"Mis sitios.ov2", "Mis sitios.bmp"}));
  Serve("GET", "/personal/pois/Mis sitios.ov2", 200, Ov2Of({"Uno", "Dos"}));
  Serve("GET", "/personal/pois/Mis sitios.bmp", 200, "BM picture");
  host_.choices = {{OpenDeviceChoice::Action::kOpen, u"Mis sitios"}};
  commands_.OpenFromDevice();
  ASSERT_EQ(doc_.table.RowCount(), 2);
  EXPECT_EQ(doc_.table.GetCell(1, kColName), u"Dos");
  EXPECT_TRUE(state_.path.empty());
  EXPECT_EQ(state_.title, u"Mis sitios");
  EXPECT_EQ(host_.icon_bytes, "BM picture");
  EXPECT_TRUE(prompter_.asked.empty());
  // Only the picture, handed to the window, is left in the scratch folder.
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.folder())) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<std::filesystem::path>{host_.icon});
}

// Deleting removes each file of the chosen set, the ov2 and the ogg, and leaves b alone. The state
// goes to 0 around the transfer and back to 1, and the dialog reopens on a fresh listing until it
// is cancelled.
TEST_F(DeviceFileCommandsTest, DeletingASetTellsTheOtherCopiesAndListsAgain) {
  Serve("GET", "/personal/pois/", 200, PoiPage({"a.ov2", "a.ogg", "b.ov2"}));
  server_.Handle("DELETE", "/personal/pois/a.ov2", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
  server_.Handle("DELETE", "/personal/pois/a.ogg", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
  host_.choices = {{OpenDeviceChoice::Action::kDelete, u"a"}, {OpenDeviceChoice::Action::kCancel, u""}};
  commands_.OpenFromDevice();
  EXPECT_EQ(Sent("DELETE"), (std::vector<std::string>{"/personal/pois/a.ov2", "/personal/pois/a.ogg"}));
  EXPECT_EQ(host_.events, (std::vector<std::string>{"dialog 2", "state 0", "transfer 13172", "state 1", "dialog 2"}));
  EXPECT_TRUE(prompter_.asked.empty());
}

// Each failure shows exactly one message and ends the command. A failed listing opens no dialog,
// and a failed delete does not list again, so the dialog opens only once. The prompter and the
// host log are cleared between cases because the fixture is shared.
TEST_F(DeviceFileCommandsTest, FailuresOfTheOpenAreShownAndEndIt) {
  const struct {
    const char* name;
    int listing_status;
    int delete_status;
    OpenDeviceChoice choice;
    int message;
    std::size_t dialogs;
  } cases[] = {
      {"listing not found", 404, 200, {}, msg::kDeviceListingFailed, 0},
      {"set not found", 200, 200, {OpenDeviceChoice::Action::kOpen, u"missing"}, msg::kDeviceReadFailed, 1},
      {"failed delete: no refresh", 200, 500, {OpenDeviceChoice::Action::kDelete, u"a"}, msg::kDeviceDeleteFailed, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("GET", "/personal/pois/", c.listing_status, PoiPage({"a.ov2"}));
    Serve("DELETE", "/personal/pois/a.ov2", c.delete_status, "");
    prompter_.asked.clear();
    host_.events.clear();
    host_.choices = {c.choice};
    commands_.OpenFromDevice();
    ASSERT_EQ(prompter_.ids(), std::vector<int>{c.message});
    EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "dialog 1"), static_cast<long>(c.dialogs));
  }
}

// A row with an empty latitude stops the save before any request is made, and that row alone
// becomes the selection.
TEST_F(DeviceFileCommandsTest, RowsWithoutCoordinatesStopTheSave) {
  OpenLocal("Ruta.ov2", Ov2Of({"Uno", "Dos", "Tres"}));
  SetPoiCell(doc_, 1, kColLat, u"");
  commands_.SaveToDevice();
  EXPECT_EQ(prompter_.ids(), std::vector<int>{msg::kDeviceEmptyCoordinates});
  EXPECT_TRUE(doc_.table.IsSelected(1));
  EXPECT_FALSE(doc_.table.IsSelected(0));
  EXPECT_TRUE(server_.Requests().empty());
}

// With mask 3 the ov2 and the bmp go up, and the question names only those two, even though an ogg
// is listed too. The first answer, Cancel, stops before any upload. The second run gets Ok,
// uploads the picture and ends by restoring state 1.
TEST_F(DeviceFileCommandsTest, SavingAnOv2AsksBeforeReplacingTheSetsFilesOnTheDevice) {
  OpenLocal("Ruta.ov2", Ov2Of({"Uno"}));
  WriteBytes(folder_ / "Ruta.bmp", "BM");
  Serve("GET", "/personal/pois/", 200, PoiPage({"Ruta.ov2", "Ruta.bmp", "Ruta.ogg"}));
  Serve("POST", "/personal/pois", 200, "");
  host_.mask = 3;
  prompter_.answers = {Answer::Cancel, Answer::Ok};
  commands_.SaveToDevice();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].id, msg::kOverwriteQuestion);
  EXPECT_EQ(prompter_.asked[0].arg, u"ov2 | bmp");
  EXPECT_TRUE(Upload().empty());

  commands_.SaveToDevice();
  EXPECT_NE(Upload().find("filename=\"Ruta.bmp\""), std::string::npos);
  EXPECT_EQ(host_.events.back(), "state 1");
  EXPECT_EQ(prompter_.asked.size(), 2u);
}

// A kml document is first written as the ov2 beside it. Because a different Ruta.ov2 already
// exists, that step asks first, and Cancel leaves the file, the format and the device untouched.
// After Ok, the document becomes that ov2, and the bytes written locally appear inside the upload.
TEST_F(DeviceFileCommandsTest, AnotherFormatGoesUpAsTheOv2BesideItOnlyWhenAllowed) {
  OpenLocal("Ruta.ov2", Ov2Of({"Uno", "Dos"}));
  FileType kml{FileFormat::Kml};
  ASSERT_TRUE(files_.LoadOrSave(LoadMode::Save, folder_.U("Ruta.kml"), kml));
  ASSERT_TRUE(files_.OpenPath(folder_.U("Ruta.kml")));
  WriteBytes(folder_ / "Ruta.ov2", "an older, different file");
  Serve("GET", "/personal/pois/", 200, PoiPage({}));
  Serve("POST", "/personal/pois", 200, "");

  prompter_.answers = {Answer::Cancel};
  commands_.SaveToDevice();
  EXPECT_EQ(prompter_.ids(), std::vector<int>{msg::kOverwriteQuestion});
  EXPECT_EQ(prompter_.asked[0].arg, u"Ruta.ov2");
  EXPECT_EQ(ReadBytes(folder_ / "Ruta.ov2"), "an older, different file");
  EXPECT_TRUE(Upload().empty());
  EXPECT_EQ(state_.file_type.format, FileFormat::Kml);

  prompter_.answers = {Answer::Ok};
  commands_.SaveToDevice();
  EXPECT_EQ(state_.file_type.format, FileFormat::Ov2);
  EXPECT_EQ(state_.path, folder_.U("Ruta.ov2"));
  const std::string ov2 = ReadBytes(folder_ / "Ruta.ov2");
  EXPECT_NE(ov2.find("Dos"), std::string::npos);
  EXPECT_NE(Upload().find(ov2), std::string::npos);
}

// A directory at the path makes the local save fail. Only the save's own message is shown, not a
// device error; nothing is uploaded, the document stays modified, and the connected state is still
// restored.
TEST_F(DeviceFileCommandsTest, AFailedSaveUploadsNothing) {
  OpenLocal("Ruta.ov2", Ov2Of({"Uno"}));
  SetPoiCell(doc_, 0, kColName, u"Cambiado");
  doc_.modified = true;
  // A folder where the file was: the save cannot replace it.
  std::filesystem::remove(folder_ / "Ruta.ov2");
  std::filesystem::create_directory(folder_ / "Ruta.ov2");
  Serve("GET", "/personal/pois/", 200, PoiPage({}));
  commands_.SaveToDevice();
  EXPECT_EQ(prompter_.count(msg::kDeviceSaveFailed), 0);
  EXPECT_FALSE(prompter_.asked.empty());  // the save's own message
  EXPECT_TRUE(Upload().empty());
  EXPECT_TRUE(doc_.modified);
  EXPECT_EQ(host_.events.back(), "state 1");
}

// The limit is 96 rows. 96 rows save without asking, while 97 asks with "96" as the argument and
// Cancel preselected.
TEST_F(DeviceFileCommandsTest, FavouritesLargerThanTheDeviceShowsAreConfirmed) {
  for (int rows : {96, 97}) {
    SCOPED_TRACE(rows);
    std::vector<std::string> names(rows, "P");
    OpenLocal("Favorites.ov2", Ov2Of(names));
    Serve("GET", "/personal/pois/", 200, PoiPage({}));
    prompter_.asked.clear();
    prompter_.answers = {Answer::Cancel};
    commands_.SaveToDevice();
    if (rows == 96) {
      EXPECT_EQ(prompter_.count(msg::kFavouritesLimit), 0);
    } else {
      ASSERT_EQ(prompter_.ids(), std::vector<int>{msg::kFavouritesLimit});
      EXPECT_EQ(prompter_.asked[0].arg, u"96");
      EXPECT_EQ(prompter_.asked[0].preselected, Answer::Cancel);
    }
  }
}

// A document opened from the device has no path. Its save writes a temporary ov2 without showing
// the files dialog, uploads it under the set's name and clears the modified flag, leaving no ov2
// in the scratch folder.
TEST_F(DeviceFileCommandsTest, ADocumentWithoutAFileGoesUpThroughATemporaryOv2) {
  Serve("GET", "/personal/pois/", 200, PoiPage({"Mis sitios.ov2"}));
  Serve("GET", "/personal/pois/Mis sitios.ov2", 200, Ov2Of({"Uno"}));
  Serve("POST", "/personal/pois", 200, "");
  host_.choices = {{OpenDeviceChoice::Action::kOpen, u"Mis sitios"}};
  commands_.OpenFromDevice();
  InsertPoiRow(doc_, 1, u"Nuevo", false);
  SetPoiCell(doc_, 1, kColLng, u"2.00000");
  SetPoiCell(doc_, 1, kColLat, u"41.00000");
  doc_.modified = true;
  prompter_.answers = {Answer::Ok};
  commands_.SaveToDevice();
  // The overwrite question names the ov2 that the device already lists.
  EXPECT_EQ(prompter_.asked.back().arg, u"ov2");
  const std::string body = Upload();
  EXPECT_NE(body.find("filename=\"Mis sitios.ov2\""), std::string::npos);
  EXPECT_NE(body.find("Nuevo"), std::string::npos);
  EXPECT_FALSE(doc_.modified);
  EXPECT_TRUE(state_.path.empty());
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "save dialog upload.ov2"), 0);
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.folder()))
    EXPECT_NE(entry.path().extension(), ".ov2");
}

}  // namespace
}  // namespace quill
