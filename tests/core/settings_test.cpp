/*
 * Tests how settings are read from and written back to a Profile of INI-style sections. Values out
 * of range fall back to defaults or are clamped, and flags read as 0 or 1. Saving keeps comments,
 * unknown sections and untouched keys, and writes some groups only when their switch is on. Also
 * covered: placing the main window on a work area, per-dialog size readers, and ResolveEndpoint,
 * which takes a URL from the environment, then the profile, then the built-in default, with an
 * offline switch.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/endpoints.h"

namespace quill {
namespace {

TEST(SettingsTest, MissingFileGivesTheDefaults) {
  // An empty Profile stands for a missing file.
  Settings s = LoadSettings(Profile());
  for (int i = 0; i < kOptionCount; ++i) EXPECT_EQ(s.options[i], kOptionDefaults[i]) << i;
  EXPECT_EQ(s.file_count, 7);
  EXPECT_EQ(s.backup_interval, 10);
  EXPECT_EQ(s.google_maps_lang, 0);
  EXPECT_EQ(s.adjacent_distance, 1);
  EXPECT_EQ(s.toolbar_bkgnd, Rgb(224, 248, 255));
  EXPECT_EQ(s.insert_list, 1);
  EXPECT_FALSE(s.font.name);
  EXPECT_FALSE(s.window.left);
  EXPECT_FALSE(s.toolbar_button);
  EXPECT_EQ(s.base_points_size.width, 360);
  EXPECT_EQ(s.open_device_size.height, 360);
  EXPECT_EQ(s.check_poi.width, 320);
  EXPECT_EQ(s.dump_device.image_width, 480);
  EXPECT_EQ(s.dump_device.image_height, 272);
  // The document's display switches start from the same defaults.
  DisplaySettings from_file = DisplaySettingsFrom(s), built_in;
  EXPECT_EQ(from_file.metric_unit, built_in.metric_unit);
  EXPECT_EQ(from_file.adjacent_distances, built_in.adjacent_distances);
  EXPECT_EQ(from_file.auto_column, built_in.auto_column);
  EXPECT_EQ(from_file.show_distance, built_in.show_distance);
}

TEST(SettingsTest, OutOfRangeValuesFallBackOrClamp) {
  struct Case {
    const char* line;
    // A pointer to member lets one table check several int fields.
    int Settings::*field;
    int expected;
  } cases[] = {
      {"File Count=12", &Settings::file_count, 7},
      {"File Count=0", &Settings::file_count, 7},
      {"File Count=9", &Settings::file_count, 9},
      {"Backup Interval=0", &Settings::backup_interval, 10},
      {"Backup Interval=100", &Settings::backup_interval, 10},
      {"Backup Interval=99", &Settings::backup_interval, 99},
      {"Google Maps Lang=-3", &Settings::google_maps_lang, 0},
      {"Google Maps Lang=20", &Settings::google_maps_lang, 8},
      {"Toolbar Spacing=-1", &Settings::toolbar_spacing, 0},
      {"Toolbar Spacing=15", &Settings::toolbar_spacing, 9},
      {"Adjacent Distance=7", &Settings::adjacent_distance, 1},
      {"Adjacent Distance=0", &Settings::adjacent_distance, 0},
  };
  for (const Case& c : cases) {
    Settings s = LoadSettings(Profile::FromText(std::string("[Options]\n") + c.line + "\n"));
    EXPECT_EQ(s.*c.field, c.expected) << c.line;
  }
  // Insert List is clamped, so 500 becomes 100.
  Settings s = LoadSettings(Profile::FromText("[Base Points]\nInsert List=500\n"));
  EXPECT_EQ(s.insert_list, 100);
}

TEST(SettingsTest, FlagsReadAsOneAndAreWrittenAsDigits) {
  Profile p = Profile::FromText("[Options]\nShow Toolbar=5\nLng First=-2\nMetric Unit=0\n");
  Settings s = LoadSettings(p);
  // Any nonzero flag reads as 1, negative ones included.
  EXPECT_EQ(s.options[kShowToolbar], 1);
  EXPECT_EQ(s.options[kLngFirst], 1);
  EXPECT_EQ(s.options[kMetricUnit], 0);
  // The callback says whether a file exists; here none does.
  SaveSettings(s, p, [](const std::u16string&) { return false; });
  EXPECT_EQ(p.Find(u"Options", u"Show Toolbar"), u"1");
  EXPECT_EQ(p.Find(u"Options", u"Lng First"), u"1");
  EXPECT_EQ(p.Find(u"Options", u"Metric Unit"), u"0");
}

// Without Name the other Font keys are ignored, leaving height 0, weight 400, no italic and colour
// 0. With a name, the name is cut to 31 characters and height and colour are read.
TEST(SettingsTest, FontWithoutNameKeepsTheTablesOwnFont) {
  Settings s = LoadSettings(Profile::FromText("[Font]\nHeight=-20\nWeight=700\nItalic=1\nColor=255\n"));
  EXPECT_FALSE(s.font.name);
  EXPECT_EQ(s.font.height, 0);
  EXPECT_EQ(s.font.weight, 400);
  EXPECT_FALSE(s.font.italic);
  EXPECT_EQ(s.font.color, 0u);
  s = LoadSettings(Profile::FromText("[Font]\nName=A face name longer than thirty-one chars\nHeight=-20\nColor=255\n"));
  ASSERT_TRUE(s.font.name);
  EXPECT_EQ(s.font.name->size(), 31u);
  EXPECT_EQ(s.font.height, -20);
  EXPECT_EQ(s.font.color, 255u);
}

TEST(SettingsTest, RoundTripKeepsUnknownSectionsAndComments) {
  const std::string original =
      "; hand-written note\n"
      "[Options]\n"
      "Show Menu Bar=0\n"
      "Recent File=1\n"
      "File Count=3\n"
      "Recent List 1=/a.ov2\n"
      "Recent List 2=/b.ov2\n"
      "Recent List 3=/c.ov2\n"
      "Recent List 4=/stale.ov2\n"
      "Toolbar Button=0 51 5\n"
      "\n"
      "[Trailquill]\n"
      "; someone else's section\n"
      "Colour=red\n"
      "\n"
      "[Font]\n"
      "Name=DejaVu Sans\n"
      "Height=-13\n"
      "Bkgnd=/gone.png\n";
  Profile p = Profile::FromText(original);
  Settings s = LoadSettings(p);
  // File Count 3 limits the recent list, so entry 4 is never loaded.
  EXPECT_EQ(s.recent_files, (std::vector<std::u16string>{u"/a.ov2", u"/b.ov2", u"/c.ov2"}));
  s.recent_files = {u"/b.ov2", u"/a.ov2"};
  s.font.background = u"/gone.png";
  s.window.left = 10;
  // Saving only two recent files removes keys 3 and 4. Bkgnd keeps its old value because the
  // callback reports the new file missing. Comments, the foreign section and Toolbar Button stay
  // in place.
  SaveSettings(s, p, [](const std::u16string&) { return false; });
  std::string text = p.Text();
  EXPECT_EQ(text.rfind("; hand-written note\n[Options]\nShow Menu Bar=0\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n[Trailquill]\n; someone else's section\nColour=red\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Toolbar Button=0 51 5\n"), std::string::npos);
  EXPECT_NE(text.find("Bkgnd=/gone.png\n"), std::string::npos);  // the old value stays
  EXPECT_EQ(p.Find(u"Options", u"Recent List 1"), u"/b.ov2");
  EXPECT_EQ(p.Find(u"Options", u"Recent List 3"), std::nullopt);  // dropped entries go
  EXPECT_EQ(p.Find(u"Options", u"Recent List 4"), std::nullopt);

  // Reading the saved text back gives the same values, and window.top stays unset because only
  // left was given.
  Settings again = LoadSettings(p);
  EXPECT_EQ(again.options, s.options);
  EXPECT_EQ(again.recent_files, s.recent_files);
  EXPECT_EQ(again.font.name, s.font.name);
  EXPECT_EQ(again.font.height, -13);
  EXPECT_EQ(again.window.left, 10);
  EXPECT_FALSE(again.window.top);
}

// With Recent File off, the recent list is neither read nor written, and File Count keeps 4. With
// Backup File off, the interval keeps 33. Bkgnd is written because the callback reports the file
// present. The unset window pane and font name add no keys.
TEST(SettingsTest, WrittenOnlyWhenTheirSwitchIsOn) {
  const std::string original =
      "[Options]\nRecent File=0\nBackup File=0\nFile Count=4\nRecent List 1=/old.ov2\nBackup Interval=33\n";
  Profile p = Profile::FromText(original);
  Settings s = LoadSettings(p);
  EXPECT_TRUE(s.recent_files.empty());
  s.file_count = 2;
  s.recent_files = {u"/new.ov2"};
  s.backup_interval = 5;
  s.font.background = u"/exists.png";
  SaveSettings(s, p, [](const std::u16string& f) { return f == u"/exists.png"; });
  EXPECT_EQ(p.Find(u"Options", u"File Count"), u"4");
  EXPECT_EQ(p.Find(u"Options", u"Recent List 1"), u"/old.ov2");
  EXPECT_EQ(p.Find(u"Options", u"Backup Interval"), u"33");
  EXPECT_EQ(p.Find(u"Font", u"Bkgnd"), u"/exists.png");
  EXPECT_EQ(p.Find(u"Window", u"IE Pane"), std::nullopt);
  EXPECT_EQ(p.Find(u"Font", u"Name"), std::nullopt);
}

TEST(SettingsTest, MainWindowPlaceStaysOnTheWorkArea) {
  // The work area is 1600 by 1000.
  const WorkArea area{0, 0, 1600, 1000};
  struct Case {
    const char* what;
    WindowSettings saved;
    int show_command;
    WindowPlace expected;
  } cases[] = {
      {"defaults", {}, 1, {400, 250, 800, 500, false}},
      {"left beyond the right edge", {2000, 100, 600, 400, 1, {}}, 1, {1120, 100, 480, 400, false}},
      {"width of 100", {100, 100, 100, 100, 1, {}}, 1, {100, 100, 480, 320, false}},
      {"negative place", {-50, -50, 5000, 5000, 3, {}}, 1, {0, 0, 1600, 1000, true}},
      {"saved minimised opens normal", {100, 100, 600, 400, 2, {}}, 3, {100, 100, 600, 400, false}},
      {"no Show: the start command", {}, 3, {400, 250, 800, 500, true}},
  };
  for (const Case& c : cases) {
    WindowPlace got = PlaceMainWindow(c.saved, area, c.show_command);
    EXPECT_EQ(got.left, c.expected.left) << c.what;
    EXPECT_EQ(got.top, c.expected.top) << c.what;
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
    EXPECT_EQ(got.maximised, c.expected.maximised) << c.what;
  }
}

// Base Points width has a minimum of 360 while height 500 is kept. Open Device width 10 becomes
// 480, and a missing height gives 360. Check POI has no left and sizes 320 by 240. Image Pixel 0
// gives the percent defaults of 100, rotate 9 becomes 3 and format -1 becomes 0.
TEST(SettingsTest, DialogSectionsHaveMinimumsAndDefaults) {
  Profile p = Profile::FromText(
      "[Base Points]\nWidth=100\nHeight=500\n[Open Device]\nWidth=10\n"
      "[Dump Device]\nImage Pixel=0\nRotate Image=9\nImage Format=-1\n");
  DialogSize bp = ReadBasePointsSize(p);
  EXPECT_EQ(bp.width, 360);
  EXPECT_EQ(bp.height, 500);
  DialogSize od = ReadOpenDeviceSize(p);
  EXPECT_EQ(od.width, 480);
  EXPECT_EQ(od.height, 360);
  CheckPoiGeometry cp = ReadCheckPoiGeometry(p);
  EXPECT_FALSE(cp.left);
  EXPECT_EQ(cp.width, 320);
  EXPECT_EQ(cp.height, 240);
  DumpDeviceSettings dd = ReadDumpDeviceSettings(p);
  EXPECT_EQ(dd.image_width, 100);  // percent defaults
  EXPECT_EQ(dd.image_height, 100);
  EXPECT_EQ(dd.rotate_image, 3);
  EXPECT_EQ(dd.image_format, 0);
  WriteToolbarButtons(p, u"0 51 5");
  EXPECT_EQ(ReadToolbarButtons(p), u"0 51 5");
  // Writing nullopt removes the key.
  WriteToolbarButtons(p, std::nullopt);
  EXPECT_EQ(ReadToolbarButtons(p), std::nullopt);
}

// Sets environment variables for one test and puts back what it found.
class ScopedEnvironment {
 public:
  // Each name is saved and then unset, so the test starts with none of them. The pointers are
  // stored as given, so names must outlive the object, as string literals do.
  explicit ScopedEnvironment(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = getenv(n);
      saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(n);
    }
  }
  // Restores each saved value, or unsets a name that was not set before.
  ~ScopedEnvironment() {
    for (auto& [n, v] : saved_) {
      if (v) setenv(n, v->c_str(), 1);
      else unsetenv(n);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The environment beats the profile for Device. A profile URL loses its final slash, "none" turns
// an endpoint off, and an unset one gets its default. OFFLINE=0 leaves online mode on.
TEST(EndpointsTest, EnvironmentThenSettingsThenDefaultAndOffline) {
  ScopedEnvironment env({"QUILLMAP_OFFLINE", "QUILLMAP_DEVICE_URL", "QUILLMAP_GEOCODER_URL", "QUILLMAP_UPDATE_URL",
                         "QUILLMAP_EPHEMERIS_URL", "QUILLMAP_TILE_URL"});
  Profile p = Profile::FromText("[Endpoints]\nGeocoder URL=http://geo.example:8080/\nUpdate URL=none\n");
  setenv("QUILLMAP_DEVICE_URL", "http://127.0.0.1:5000", 1);
  setenv("QUILLMAP_OFFLINE", "0", 1);
  EXPECT_EQ(ResolveEndpoint(Endpoint::Device, p), "http://127.0.0.1:5000");
  EXPECT_EQ(ResolveEndpoint(Endpoint::Geocoder, p), "http://geo.example:8080");
  EXPECT_EQ(ResolveEndpoint(Endpoint::Update, p), std::nullopt);
  EXPECT_EQ(ResolveEndpoint(Endpoint::Ephemeris, p), EndpointInfoOf(Endpoint::Ephemeris).default_url);
  setenv("QUILLMAP_OFFLINE", "1", 1);
  EXPECT_EQ(ResolveEndpoint(Endpoint::Device, p), "http://127.0.0.1:5000");  // named outright, loopback
  EXPECT_EQ(ResolveEndpoint(Endpoint::Geocoder, p), std::nullopt);
  EXPECT_EQ(ResolveEndpoint(Endpoint::Tiles, p), std::nullopt);
  for (const char* url : {"http://localhost:1/x", "http://[::1]:80", "http://127.9.9.9"}) {
    setenv("QUILLMAP_GEOCODER_URL", url, 1);
    EXPECT_TRUE(ResolveEndpoint(Endpoint::Geocoder, p).has_value()) << url;
  }
  for (const char* url : {"http://example.org", "http://127.0.0.1.example.com", "http://user@203.0.113.8/"}) {
    setenv("QUILLMAP_GEOCODER_URL", url, 1);
    EXPECT_EQ(ResolveEndpoint(Endpoint::Geocoder, p), std::nullopt) << url;
  }
  // The device's own link-local address is off this machine too.
  setenv("QUILLMAP_DEVICE_URL", "http://169.254.255.1", 1);
  EXPECT_EQ(ResolveEndpoint(Endpoint::Device, p), std::nullopt);
}

}  // namespace
}  // namespace quill
