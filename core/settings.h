#pragma once
// Every value the settings file keeps, with its default, range and the rules for when
// it is written. Most of it is read once when the main window is created and written
// once when it goes; the dialogs read and write their own sections.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/display_settings.h"
#include "core/option_table.h"
#include "core/profile.h"

namespace quill {

// Windows colour value 0x00BBGGRR.
constexpr std::uint32_t Rgb(int r, int g, int b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

inline constexpr int kFileCountDefault = 7;          // 1 to 9
inline constexpr int kMaxFileCount = 9;
inline constexpr int kBackupIntervalDefault = 10;    // 1 to 99 minutes
inline constexpr int kMaxMapLanguage = 8;
inline constexpr int kMaxToolbarSpacing = 9;
inline constexpr std::uint32_t kToolbarBkgndDefault = Rgb(224, 248, 255);
inline constexpr std::size_t kMaxToolbarButtonChars = 255;
inline constexpr std::size_t kMaxFontNameChars = 31;
inline constexpr int kFontWeightDefault = 400;
inline constexpr int kShowMaximised = 3;
inline constexpr int kCustomColourCount = 16;

// Section Window; each key is missing until the window was once closed.
struct WindowSettings {
  std::optional<int> left, top, width, height;
  std::optional<int> show;
  std::optional<int> ie_pane;  // map panel width; default half the client width
};

// Section Font.
struct FontSettings {
  // Missing: the table keeps its own font and height, weight, italic and colour are
  // neither read nor written.
  std::optional<std::u16string> name;
  int height = 0;
  int weight = kFontWeightDefault;
  bool italic = false;
  std::uint32_t color = 0;
  std::u16string background;  // Bkgnd: image path
  bool use_background = false;
};

// The dialogs' sections; a size below its minimum reads as the minimum, which is also
// the default.
inline constexpr int kBasePointsMinSize = 360;
inline constexpr int kCheckPoiMinWidth = 320;
inline constexpr int kCheckPoiMinHeight = 240;
inline constexpr int kOpenDeviceMinWidth = 480;
inline constexpr int kOpenDeviceMinHeight = 360;

struct DialogSize {
  int width = 0, height = 0;
};

struct CheckPoiGeometry {
  std::optional<int> left, top;  // missing: centred on the work area
  int width = kCheckPoiMinWidth, height = kCheckPoiMinHeight;
};

struct DumpDeviceSettings {
  std::u16string dest_folder;
  bool append_timestamp = false;
  bool specify_size = false;
  bool image_pixel = true;  // size in pixels, else in percent
  int image_width = 480;    // 480 pixels or 100 percent by default
  int image_height = 272;   // 272 pixels or 100 percent by default
  bool keep_ratio = false;
  int rotate_image = 0;     // 0 to 3
  int image_format = 0;     // 0 to 4
};

struct Settings {
  // Section Options: the option flags in table order (each 0 or 1), then the
  // recent-file count, the backup interval and the map language.
  std::array<int, kOptionCount> options = [] {
    std::array<int, kOptionCount> a{};
    for (int i = 0; i < kOptionCount; ++i) a[i] = kOptionDefaults[i];
    return a;
  }();
  int file_count = kFileCountDefault;
  int backup_interval = kBackupIntervalDefault;
  int google_maps_lang = 0;
  int adjacent_distance = kAdjacentDistanceDefault;
  std::uint32_t toolbar_bkgnd = kToolbarBkgndDefault;
  int toolbar_spacing = 0;
  std::vector<std::u16string> recent_files;  // most recent first, at most file_count

  // Read when the toolbar is built, written when it changes (ReadToolbarButtons).
  std::optional<std::u16string> toolbar_button;

  // Section Base Points: the chosen personal-list entry, 1 to 100.
  int insert_list = 1;

  WindowSettings window;
  FontSettings font;

  // Section Profile: Last Notify. The other keys are only written (WriteProfile).
  std::uint32_t last_notify = 0;

  // The dialogs' own sections, as they were at start; each dialog reads and writes its
  // section itself when it opens and closes.
  DialogSize base_points_size{kBasePointsMinSize, kBasePointsMinSize};
  CheckPoiGeometry check_poi;
  DialogSize open_device_size{kOpenDeviceMinWidth, kOpenDeviceMinHeight};
  DumpDeviceSettings dump_device;

  bool option(OptionFlag f) const { return options[f] != 0; }
  void set_option(OptionFlag f, bool on) { options[f] = on ? 1 : 0; }
};

// Reads what the main window needs at creation: the option table, File Count, Backup
// Interval, Google Maps Lang, Toolbar Bkgnd, Insert List, the Font keys, Toolbar
// Spacing, Adjacent Distance, the recent files (when Recent File is on), and the
// Window, Toolbar Button, Last Notify and dialog keys. Out-of-range values fall back as
// each key's rule says.
Settings LoadSettings(const Profile& profile);
// Writes at exit: the option flags, Adjacent Distance, File Count and the recent files
// only with Recent File on, Backup Interval only with Backup File on, the Window keys,
// IE Pane when set, the Font keys (Bkgnd only when `file_exists` says it names an
// existing file), Google Maps Lang and Toolbar Spacing.
using FileExists = std::function<bool(const std::u16string&)>;
void SaveSettings(const Settings& settings, Profile& profile, const FileExists& file_exists = {});

// The same on the settings file itself (SettingsFilePath() unless told otherwise).
Settings LoadSettingsFile(const std::filesystem::path& path);
bool SaveSettingsFile(const Settings& settings, const std::filesystem::path& path,
                      const FileExists& file_exists = {});

// The display switches live in the document while the program runs.
DisplaySettings DisplaySettingsFrom(const Settings& settings);
void StoreDisplaySettings(Settings& settings, const DisplaySettings& display);

// The main window's place on a work area (left, top, right, bottom).
struct WorkArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct WindowPlace {
  int left = 0, top = 0, width = 0, height = 0;
  bool maximised = false;
};
inline constexpr int kMinWindowWidth = 480;
inline constexpr int kMinWindowHeight = 320;
// Saved place clamped so the window stays on the work area at least 480 x 320 in size;
// `show_command` is the show state the program was started with.
WindowPlace PlaceMainWindow(const WindowSettings& window, const WorkArea& area, int show_command);

// Toolbar layout, read when the toolbar is built and written whenever it changes;
// nullopt deletes the key (the toolbar was reset).
std::optional<std::u16string> ReadToolbarButtons(const Profile& profile);
void WriteToolbarButtons(Profile& profile, const std::optional<std::u16string>& layout);
// The colour dialog's 16 custom colours (Toolbar Bkgnd 0 to Toolbar Bkgnd 15).
std::array<std::uint32_t, kCustomColourCount> ReadCustomColours(const Profile& profile);
void WriteCustomColours(Profile& profile, const std::array<std::uint32_t, kCustomColourCount>& colours);
// Toolbar Bkgnd on its own, written when the colour dialog changes it.
void WriteToolbarBkgnd(Profile& profile, std::uint32_t colour);

// Section Profile: written at every start.
struct ProfileCredits {
  std::u16string product, version, company, written_by, translated_by;
};
void WriteProfile(Profile& profile, const ProfileCredits& credits);
// Last Notify: seconds of the last update notice, default 0.
std::uint32_t ReadLastNotify(const Profile& profile);
void WriteLastNotify(Profile& profile, std::uint32_t seconds);

// Each dialog reads its section when it opens and writes it when it closes.
DialogSize ReadBasePointsSize(const Profile& profile);
void WriteBasePointsSize(Profile& profile, DialogSize size);
void WriteInsertList(Profile& profile, int insert_list);
CheckPoiGeometry ReadCheckPoiGeometry(const Profile& profile);
void WriteCheckPoiGeometry(Profile& profile, int left, int top, int width, int height);
DialogSize ReadOpenDeviceSize(const Profile& profile);
void WriteOpenDeviceSize(Profile& profile, DialogSize size);
DumpDeviceSettings ReadDumpDeviceSettings(const Profile& profile);
void WriteDumpDeviceSettings(Profile& profile, const DumpDeviceSettings& settings);

}  // namespace quill
