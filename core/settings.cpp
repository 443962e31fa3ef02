/*
 * Maps the Settings struct to and from the Profile's sections. LoadSettings starts from the
 * struct's defaults and reads each key under its own range rule. SaveSettings writes back only
 * what its conditions allow. The file wrappers, the DisplaySettings conversion, PlaceMainWindow
 * and the per-dialog readers and writers sit on top of that mapping.
 */
#include "core/settings.h"

#include <algorithm>
#include <system_error>

#include "core/settings_path.h"
#include "core/text.h"

namespace quill {
namespace {

// Reading and writing share these names, so changing one changes both sides together.
constexpr char16_t kOptions[] = u"Options";
constexpr char16_t kWindow[] = u"Window";
constexpr char16_t kFont[] = u"Font";
constexpr char16_t kProfileSection[] = u"Profile";
constexpr char16_t kBasePoints[] = u"Base Points";
constexpr char16_t kCheckPoi[] = u"Check POI";
constexpr char16_t kOpenDevice[] = u"Open Device";
constexpr char16_t kDumpDevice[] = u"Dump Device";

constexpr char16_t kToolbarBkgndKey[] = u"Toolbar Bkgnd";
// Insert List is clamped to 1..100 both when read and when written.
constexpr int kMaxInsertList = 100;

// Builds keys such as "Recent List 3" or "Toolbar Bkgnd 15": the prefix, a space and the number
// from IntToU16.
std::u16string NumberedKey(std::u16string_view prefix, int n) {
  return std::u16string(prefix) + u" " + IntToU16(n);
}

// A key that is present with a value; the profile integer rule otherwise.
std::optional<int> FindInt(const Profile& p, std::u16string_view section, std::u16string_view key) {
  std::optional<std::u16string> text = p.Find(section, key);
  // An empty value counts as missing, so "Left=" yields nullopt rather than 0.
  if (!text || text->empty()) return std::nullopt;
  return p.GetInt(section, key, 0);
}

// Clamp pulls a value to the nearer bound (Insert List 150 gives 100); InRangeOr replaces it with
// the default (File Count 12 gives 7); AtLeast only sets a floor.
int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
int InRangeOr(int v, int lo, int hi, int fallback) { return v < lo || v > hi ? fallback : v; }
int AtLeast(int v, int minimum) { return std::max(v, minimum); }

// An empty path is false without touching the filesystem, and filesystem errors give false through
// the error code instead of throwing.
bool RealFileExists(const std::u16string& text) {
  std::error_code ec;
  return !text.empty() && std::filesystem::is_regular_file(PathFromText(text), ec);
}

}  // namespace

Settings LoadSettings(const Profile& p) {
  Settings s;
  // Any nonzero number turns an option on.
  for (int i = 0; i < kOptionCount; ++i) s.options[i] = p.GetInt(kOptions, kOptionKeys[i], kOptionDefaults[i]) != 0;
  s.file_count = InRangeOr(p.GetInt(kOptions, u"File Count", kFileCountDefault), 1, kMaxFileCount, kFileCountDefault);
  s.backup_interval =
      InRangeOr(p.GetInt(kOptions, u"Backup Interval", kBackupIntervalDefault), 1, 99, kBackupIntervalDefault);
  // Zero or negative means 0; above kMaxMapLanguage is cut to it, so 12 gives 8.
  int lang = p.GetInt(kOptions, u"Google Maps Lang", 0);
  s.google_maps_lang = lang < 1 ? 0 : std::min(lang, kMaxMapLanguage);
  // The colour goes through int because the profile stores ints; the bits are reinterpreted, not
  // range-checked.
  s.toolbar_bkgnd = static_cast<std::uint32_t>(p.GetInt(kOptions, kToolbarBkgndKey, int(kToolbarBkgndDefault)));
  s.insert_list = Clamp(p.GetInt(kBasePoints, u"Insert List", 1), 1, kMaxInsertList);

  std::u16string face = p.GetString(kFont, u"Name", u"", kMaxFontNameChars);
  // The height, weight, italic and colour keys are read only when a face name exists; otherwise
  // name stays nullopt and SaveSettings writes none of them. Bkgnd and Use Bkgnd are read
  // regardless.
  if (!face.empty()) {
    s.font.name = face;
    s.font.height = p.GetInt(kFont, u"Height", 0);
    s.font.weight = p.GetInt(kFont, u"Weight", kFontWeightDefault);
    s.font.italic = p.GetInt(kFont, u"Italic", 0) != 0;
    s.font.color = static_cast<std::uint32_t>(p.GetInt(kFont, u"Color", 0));
  }
  s.font.background = p.GetString(kFont, u"Bkgnd", u"");
  s.font.use_background = p.GetInt(kFont, u"Use Bkgnd", 0) != 0;

  int spacing = p.GetInt(kOptions, u"Toolbar Spacing", 0);
  // Same rule as the map language, capped at kMaxToolbarSpacing (9).
  s.toolbar_spacing = spacing < 1 ? 0 : std::min(spacing, kMaxToolbarSpacing);
  s.adjacent_distance = p.GetInt(kOptions, u"Adjacent Distance", kAdjacentDistanceDefault) != 0;

  // The list stops at the first empty entry, so when Recent List 2 is empty, entries 3 and later
  // are ignored. It never holds more than file_count entries.
  if (s.option(kRecentFile)) {
    for (int i = 1; i <= s.file_count; ++i) {
      std::u16string path = p.GetString(kOptions, NumberedKey(u"Recent List", i), u"");
      if (path.empty()) break;
      s.recent_files.push_back(std::move(path));
    }
  }

  // FindInt keeps absent keys as nullopt, so PlaceMainWindow can choose its own defaults for them.
  s.window.left = FindInt(p, kWindow, u"Left");
  s.window.top = FindInt(p, kWindow, u"Top");
  s.window.width = FindInt(p, kWindow, u"Width");
  s.window.height = FindInt(p, kWindow, u"Height");
  s.window.show = FindInt(p, kWindow, u"Show");
  s.window.ie_pane = FindInt(p, kWindow, u"IE Pane");

  // The dialog sections go through the same readers the dialogs themselves use.
  s.toolbar_button = ReadToolbarButtons(p);
  s.last_notify = ReadLastNotify(p);
  s.base_points_size = ReadBasePointsSize(p);
  s.check_poi = ReadCheckPoiGeometry(p);
  s.open_device_size = ReadOpenDeviceSize(p);
  s.dump_device = ReadDumpDeviceSettings(p);
  return s;
}

void SaveSettings(const Settings& s, Profile& p, const FileExists& file_exists) {
  for (int i = 0; i < kOptionCount; ++i) p.WriteInt(kOptions, kOptionKeys[i], s.options[i] != 0);
  p.WriteInt(kOptions, u"Adjacent Distance", s.adjacent_distance != 0);
  // With Recent File off, File Count and the list keys keep whatever the profile already holds.
  if (s.option(kRecentFile)) {
    p.WriteInt(kOptions, u"File Count", s.file_count);
    // The count written is capped at kMaxFileCount rather than file_count.
    int n = std::min<int>(int(s.recent_files.size()), kMaxFileCount);
    for (int i = 1; i <= n; ++i) p.WriteString(kOptions, NumberedKey(u"Recent List", i), s.recent_files[i - 1]);
    // Entries the list no longer has would come back when the count grows.
    for (int i = n + 1; i <= kMaxFileCount; ++i) p.DeleteKey(kOptions, NumberedKey(u"Recent List", i));
  }
  if (s.option(kBackupFile)) p.WriteInt(kOptions, u"Backup Interval", s.backup_interval);

  const WindowSettings& w = s.window;
  // Window keys without a value are left as they are in the profile, not deleted.
  if (w.left) p.WriteInt(kWindow, u"Left", *w.left);
  if (w.top) p.WriteInt(kWindow, u"Top", *w.top);
  if (w.width) p.WriteInt(kWindow, u"Width", *w.width);
  if (w.height) p.WriteInt(kWindow, u"Height", *w.height);
  if (w.show) p.WriteInt(kWindow, u"Show", *w.show);
  // An IE Pane of zero or below is never written.
  if (w.ie_pane && *w.ie_pane > 0) p.WriteInt(kWindow, u"IE Pane", *w.ie_pane);

  const FontSettings& f = s.font;
  if (f.name && !f.name->empty()) {
    // The name is cut to the same 31 characters the reader accepts.
    p.WriteString(kFont, u"Name", f.name->substr(0, kMaxFontNameChars));
    p.WriteInt(kFont, u"Height", f.height);
    p.WriteInt(kFont, u"Weight", f.weight);
    p.WriteInt(kFont, u"Color", f.color);
    p.WriteInt(kFont, u"Italic", f.italic);
  }
  p.WriteInt(kFont, u"Use Bkgnd", f.use_background);
  // A supplied file_exists replaces the filesystem check, which keeps this testable. When Bkgnd is
  // empty or names no existing file, the old Bkgnd value stays in the profile.
  bool exists = file_exists ? file_exists(f.background) : RealFileExists(f.background);
  if (!f.background.empty() && exists) p.WriteString(kFont, u"Bkgnd", f.background);
  // Toolbar Bkgnd, Insert List and the dialog sections are not written here; their own writers
  // handle them.
  p.WriteInt(kOptions, u"Google Maps Lang", s.google_maps_lang);
  p.WriteInt(kOptions, u"Toolbar Spacing", s.toolbar_spacing);
}

Settings LoadSettingsFile(const std::filesystem::path& path) {
  Profile p;
  p.Load(path);  // an unreadable file gives the defaults
  return LoadSettings(p);
}

bool SaveSettingsFile(const Settings& settings, const std::filesystem::path& path, const FileExists& file_exists) {
  // The edit runs on the Profile that EditProfileFile passes in, and its result is returned.
  return EditProfileFile(path, [&](Profile& p) { SaveSettings(settings, p, file_exists); });
}

DisplaySettings DisplaySettingsFrom(const Settings& s) {
  DisplaySettings d;
  d.lng_first = s.option(kLngFirst);
  d.dms_format = s.option(kDmsFormat);
  d.compass_direction = s.option(kCompassDirection);
  d.show_distance = s.option(kShowDistance);
  d.metric_unit = s.option(kMetricUnit);
  // The int flag becomes a bool here and returns as 1 or 0 in StoreDisplaySettings.
  d.adjacent_distances = s.adjacent_distance != 0;
  d.check_name = s.option(kCheckName);
  d.auto_column = s.option(kAutoColumn);
  d.shade_table = s.option(kShadeTable);
  return d;
}

void StoreDisplaySettings(Settings& s, const DisplaySettings& d) {
  s.set_option(kLngFirst, d.lng_first);
  s.set_option(kDmsFormat, d.dms_format);
  s.set_option(kCompassDirection, d.compass_direction);
  s.set_option(kShowDistance, d.show_distance);
  s.set_option(kMetricUnit, d.metric_unit);
  s.adjacent_distance = d.adjacent_distances ? 1 : 0;
  s.set_option(kCheckName, d.check_name);
  s.set_option(kAutoColumn, d.auto_column);
  s.set_option(kShadeTable, d.shade_table);
}

// Missing values give a window a quarter of the way in and half the work area's size: on
// 0,0,1920,1080 that is 480,270 at 960x540. A saved left of 1800 with width 960 becomes left
// min(1800, 1440) = 1440 and width min(960, 1920-1440) = 480.
WindowPlace PlaceMainWindow(const WindowSettings& w, const WorkArea& a, int show_command) {
  WindowPlace place;
  int left = w.left.value_or(a.left + (a.right - a.left) / 4);
  place.left = left <= a.left ? a.left : std::min(left, a.right - kMinWindowWidth);
  int top = w.top.value_or(a.top + (a.bottom - a.top) / 4);
  place.top = top <= a.top ? a.top : std::min(top, a.bottom - kMinWindowHeight);
  int width = w.width.value_or((a.right - a.left) / 2);
  place.width = width <= kMinWindowWidth ? kMinWindowWidth : std::min(width, a.right - place.left);
  int height = w.height.value_or((a.bottom - a.top) / 2);
  place.height = height <= kMinWindowHeight ? kMinWindowHeight : std::min(height, a.bottom - place.top);
  // The saved Show wins over the start command; only the value kShowMaximised (3) maximises the
  // window.
  place.maximised = w.show.value_or(show_command) == kShowMaximised;
  return place;
}

std::optional<std::u16string> ReadToolbarButtons(const Profile& p) {
  // An absent key gives nullopt, but a present empty value gives an empty layout.
  if (!p.Find(kOptions, u"Toolbar Button")) return std::nullopt;
  return p.GetString(kOptions, u"Toolbar Button", u"", kMaxToolbarButtonChars);
}

void WriteToolbarButtons(Profile& p, const std::optional<std::u16string>& layout) {
  if (layout) p.WriteString(kOptions, u"Toolbar Button", layout->substr(0, kMaxToolbarButtonChars));
  else p.DeleteKey(kOptions, u"Toolbar Button");
}

// These are separate keys, Toolbar Bkgnd 0 to 15, each defaulting to the toolbar default colour;
// the plain Toolbar Bkgnd key is untouched.
std::array<std::uint32_t, kCustomColourCount> ReadCustomColours(const Profile& p) {
  std::array<std::uint32_t, kCustomColourCount> colours{};
  for (int i = 0; i < kCustomColourCount; ++i)
    colours[i] = static_cast<std::uint32_t>(p.GetInt(kOptions, NumberedKey(kToolbarBkgndKey, i), int(kToolbarBkgndDefault)));
  return colours;
}

void WriteCustomColours(Profile& p, const std::array<std::uint32_t, kCustomColourCount>& colours) {
  for (int i = 0; i < kCustomColourCount; ++i) p.WriteInt(kOptions, NumberedKey(kToolbarBkgndKey, i), colours[i]);
}

void WriteToolbarBkgnd(Profile& p, std::uint32_t colour) { p.WriteInt(kOptions, kToolbarBkgndKey, colour); }

void WriteProfile(Profile& p, const ProfileCredits& c) {
  p.WriteString(kProfileSection, u"Product", c.product);
  p.WriteString(kProfileSection, u"Version", c.version);
  p.WriteString(kProfileSection, u"Company", c.company);
  p.WriteString(kProfileSection, u"Written by", c.written_by);
  p.WriteString(kProfileSection, u"Translated by", c.translated_by);
}

std::uint32_t ReadLastNotify(const Profile& p) {
  return static_cast<std::uint32_t>(p.GetInt(kProfileSection, u"Last Notify", 0));
}

void WriteLastNotify(Profile& p, std::uint32_t seconds) { p.WriteInt(kProfileSection, u"Last Notify", seconds); }

DialogSize ReadBasePointsSize(const Profile& p) {
  // A saved 200 or a missing key both read as 360.
  return {AtLeast(p.GetInt(kBasePoints, u"Width", kBasePointsMinSize), kBasePointsMinSize),
          AtLeast(p.GetInt(kBasePoints, u"Height", kBasePointsMinSize), kBasePointsMinSize)};
}

void WriteBasePointsSize(Profile& p, DialogSize size) {
  p.WriteInt(kBasePoints, u"Width", size.width);
  p.WriteInt(kBasePoints, u"Height", size.height);
}

void WriteInsertList(Profile& p, int insert_list) {
  p.WriteInt(kBasePoints, u"Insert List", Clamp(insert_list, 1, kMaxInsertList));
}

CheckPoiGeometry ReadCheckPoiGeometry(const Profile& p) {
  CheckPoiGeometry g;
  g.left = FindInt(p, kCheckPoi, u"Left");
  g.top = FindInt(p, kCheckPoi, u"Top");
  // Only the size has a floor; a missing left or top stays nullopt.
  g.width = AtLeast(p.GetInt(kCheckPoi, u"Width", kCheckPoiMinWidth), kCheckPoiMinWidth);
  g.height = AtLeast(p.GetInt(kCheckPoi, u"Height", kCheckPoiMinHeight), kCheckPoiMinHeight);
  return g;
}

void WriteCheckPoiGeometry(Profile& p, int left, int top, int width, int height) {
  p.WriteInt(kCheckPoi, u"Left", left);
  p.WriteInt(kCheckPoi, u"Top", top);
  p.WriteInt(kCheckPoi, u"Width", width);
  p.WriteInt(kCheckPoi, u"Height", height);
}

DialogSize ReadOpenDeviceSize(const Profile& p) {
  return {AtLeast(p.GetInt(kOpenDevice, u"Width", kOpenDeviceMinWidth), kOpenDeviceMinWidth),
          AtLeast(p.GetInt(kOpenDevice, u"Height", kOpenDeviceMinHeight), kOpenDeviceMinHeight)};
}

void WriteOpenDeviceSize(Profile& p, DialogSize size) {
  p.WriteInt(kOpenDevice, u"Width", size.width);
  p.WriteInt(kOpenDevice, u"Height", size.height);
}

DumpDeviceSettings ReadDumpDeviceSettings(const Profile& p) {
  DumpDeviceSettings d;
  d.dest_folder = p.GetString(kDumpDevice, u"Dest Folder", u"");
  d.append_timestamp = p.GetInt(kDumpDevice, u"Append Timestamp", 0) != 0;
  d.specify_size = p.GetInt(kDumpDevice, u"Specify Size", 0) != 0;
  d.image_pixel = p.GetInt(kDumpDevice, u"Image Pixel", 1) != 0;
  // Image Pixel must be read first, since it picks the size defaults: 480x272 in pixels, 100x100
  // in percent.
  d.image_width = p.GetInt(kDumpDevice, u"Image Width", d.image_pixel ? 480 : 100);
  d.image_height = p.GetInt(kDumpDevice, u"Image Height", d.image_pixel ? 272 : 100);
  d.keep_ratio = p.GetInt(kDumpDevice, u"Keep Ratio", 0) != 0;
  // Out-of-range values are pulled to the nearer bound, so Rotate Image 7 reads as 3.
  d.rotate_image = Clamp(p.GetInt(kDumpDevice, u"Rotate Image", 0), 0, 3);
  d.image_format = Clamp(p.GetInt(kDumpDevice, u"Image Format", 0), 0, 4);
  return d;
}

// Every key is written unconditionally, including an empty folder.
void WriteDumpDeviceSettings(Profile& p, const DumpDeviceSettings& d) {
  p.WriteString(kDumpDevice, u"Dest Folder", d.dest_folder);
  p.WriteInt(kDumpDevice, u"Image Width", d.image_width);
  p.WriteInt(kDumpDevice, u"Image Height", d.image_height);
  p.WriteInt(kDumpDevice, u"Append Timestamp", d.append_timestamp);
  p.WriteInt(kDumpDevice, u"Specify Size", d.specify_size);
  p.WriteInt(kDumpDevice, u"Image Pixel", d.image_pixel);
  p.WriteInt(kDumpDevice, u"Keep Ratio", d.keep_ratio);
  p.WriteInt(kDumpDevice, u"Rotate Image", d.rotate_image);
  p.WriteInt(kDumpDevice, u"Image Format", d.image_format);
}

}  // namespace quill
