/*
 * Holds the state of the options dialog and turns its outcome into settings and follow-up steps.
 * CurrentOptionValues builds the values the dialog opens with; OptionsDialogState keeps the
 * original and edited copies plus the raw text and up-down position of the two count boxes;
 * CheckOk validates before Result gathers the edited values; ApplyOptions writes them into
 * Settings and returns the steps the caller runs in order. Options that a command flips are
 * written back at their old values, so the command, when run, flips them to the new one.
 */
#include "shell/options_dialog_state.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/string_ids.h"
#include "shell/command_table.h"

namespace quill {
namespace {

// The value an up-down accepts from its edit box: decimal digits within the range.
std::optional<int> UpDownValue(std::u16string_view text, int low, int high) {
  // At most four digits keeps the value under 10000, so it cannot overflow; a sign, a space or any
  // other character refuses the text.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::u16string NumberText(int value) {
  std::u16string text;
  // do-while so that 0 gives "0" rather than an empty text.
  do {
    text.insert(text.begin(), char16_t(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  return text;
}

// Sets an edit box's text as the box takes it (at most `chars` characters) and lets a
// valid value move the up-down.
void SetCountText(std::u16string& text, int& pos, std::u16string_view typed, std::size_t chars,
                  int low, int high) {
  text.assign(typed.substr(0, chars));
  // Invalid text stays in the box but leaves the up-down where it was.
  if (auto v = UpDownValue(text, low, high)) pos = *v;
}

void StepCount(std::u16string& text, int& pos, int delta, int low, int high) {
  // Example: range 1 to 16, text "abc", pos 5, delta +1: the text is invalid, so the base is 5,
  // pos becomes 6 and the text "6"; text "16" with +1 clamps to 16.
  int base = UpDownValue(text, low, high).value_or(pos);
  pos = std::clamp(base + delta, low, high);
  text = NumberText(pos);
}

// Options that a command flips, in the order they are applied, before Auto Column.
struct Flip {
  OptionFlag flag;
  int command;
};
constexpr Flip kFirstFlips[] = {
    {kShowMenuBar, cmd::kShowMenuBar}, {kShowToolbar, cmd::kShowToolbar},
    {kLargeToolbar, cmd::kLargeToolbar}, {kWrapToolbar, cmd::kWrapToolbar},
    {kLngFirst, cmd::kLngFirst}, {kDmsFormat, cmd::kDmsFormat},
    {kCompassDirection, cmd::kCompassDirection},
};
constexpr Flip kDistanceFlips[] = {
    {kShowDistance, cmd::kShowDistance}, {kMetricUnit, cmd::kMetricUnit},
};
constexpr Flip kStatusBarFlip = {kShowStatusBar, cmd::kShowStatusBar};

// The map page's switches: command for on, the one after it for off.
struct MapSwitch {
  OptionFlag flag;
  int on_command;
};
constexpr MapSwitch kMapSwitches[] = {
    {kGoogleMapsCookie, 11}, {kGoogleMapsMemo, 13}, {kGoogleMapsRoute, 15},
};

}  // namespace

OptionValues CurrentOptionValues(const Settings& settings, const DisplaySettings& display) {
  // The display settings hold the live state of their switches, so they are stored over a copy of
  // the saved settings.
  Settings live = settings;
  StoreDisplaySettings(live, display);
  OptionValues v;
  v.options = live.options;
  // Clamped so the count texts and up-downs start within their ranges.
  v.file_count = std::clamp(live.file_count, opt::kMinFileCount, opt::kMaxFileCount);
  v.backup_interval = std::clamp(live.backup_interval, opt::kMinBackupInterval, opt::kMaxBackupInterval);
  v.map_language = std::clamp(live.google_maps_lang, 0, kMapLanguageCount - 1);
  return v;
}

OptionsDialogState::OptionsDialogState(const OptionValues& current, DocumentKind kind)
    : original_(current),
      edited_(current),
      kind_(kind),
      file_count_text_(NumberText(current.file_count)),
      backup_interval_text_(NumberText(current.backup_interval)),
      file_count_pos_(current.file_count),
      backup_interval_pos_(current.backup_interval) {}

int OptionsDialogState::FlagOfBox(int box_id) {
  // -1 when the id is not one of the option boxes.
  for (int f = 0; f < kOptionCount; ++f)
    if (opt::kBoxIds[f] == box_id) return f;
  return -1;
}

bool OptionsDialogState::IsEnabled(int id) const {
  using opt::kBoxIds;
  switch (id) {
    case kBoxIds[kLargeToolbar]:
    case kBoxIds[kWrapToolbar]:
      return IsChecked(kShowToolbar);
    case kBoxIds[kShowDistance]:
      // The distance box is not offered for a phonebook document.
      return kind_ != DocumentKind::Phonebook;
    case kBoxIds[kAutoBp]:
      return IsChecked(kShowDistance);
    case opt::kFileCountEdit:
    case opt::kFileCountUpDown:
    case kBoxIds[kOpenLast]:
      return IsChecked(kRecentFile);
    case opt::kBackupIntervalEdit:
    case opt::kBackupIntervalUpDown:
      return IsChecked(kBackupFile);
    case kBoxIds[kShadeTable]:
      // Shading is offered only to turn it off (and on again) where a settings file has it on.
      return original_.option(kShadeTable);
    default:
      return true;
  }
}

void OptionsDialogState::SetFileCountText(std::u16string_view text) {
  SetCountText(file_count_text_, file_count_pos_, text, opt::kFileCountChars, opt::kMinFileCount,
               opt::kMaxFileCount);
}

void OptionsDialogState::SetBackupIntervalText(std::u16string_view text) {
  SetCountText(backup_interval_text_, backup_interval_pos_, text, opt::kBackupIntervalChars,
               opt::kMinBackupInterval, opt::kMaxBackupInterval);
}

void OptionsDialogState::StepFileCount(int delta) {
  StepCount(file_count_text_, file_count_pos_, delta, opt::kMinFileCount, opt::kMaxFileCount);
}

void OptionsDialogState::StepBackupInterval(int delta) {
  StepCount(backup_interval_text_, backup_interval_pos_, delta, opt::kMinBackupInterval,
            opt::kMaxBackupInterval);
}

void OptionsDialogState::SetMapLanguage(int language) {
  if (language >= 0 && language < kMapLanguageCount) edited_.map_language = language;
}

OptionsDialogState::Check OptionsDialogState::CheckOk() const {
  // Each count is checked only while its option is on; the recent-file count is checked before the
  // backup interval, and the failure names the edit box to report on.
  if (IsChecked(kRecentFile) &&
      !UpDownValue(file_count_text_, opt::kMinFileCount, opt::kMaxFileCount))
    return {msg::kBadRecentFileCount, opt::kFileCountEdit};
  if (IsChecked(kBackupFile) &&
      !UpDownValue(backup_interval_text_, opt::kMinBackupInterval, opt::kMaxBackupInterval))
    return {msg::kBadBackupInterval, opt::kBackupIntervalEdit};
  return {};
}

OptionValues OptionsDialogState::Result() const {
  // The counts start from the original values, so an option turned off, or text that does not
  // parse, keeps the old count.
  OptionValues v = edited_;
  v.file_count = original_.file_count;
  v.backup_interval = original_.backup_interval;
  if (IsChecked(kRecentFile))
    if (auto n = UpDownValue(file_count_text_, opt::kMinFileCount, opt::kMaxFileCount)) v.file_count = *n;
  if (IsChecked(kBackupFile))
    if (auto n = UpDownValue(backup_interval_text_, opt::kMinBackupInterval, opt::kMaxBackupInterval))
      v.backup_interval = *n;
  return v;
}

void ApplyOptionWithoutCommand(int command, const OptionValues& after, Settings& settings,
                               DisplaySettings& display) {
  // Searches all three flip tables; a command found in none changes nothing.
  for (const auto& flips : {std::span<const Flip>(kFirstFlips), std::span<const Flip>(kDistanceFlips),
                            std::span<const Flip>(&kStatusBarFlip, 1)}) {
    for (const Flip& f : flips) {
      if (f.command != command) continue;
      const bool on = after.option(f.flag);
      // Only this one flag is copied; the switch below mirrors the five flags that DisplaySettings
      // holds, and the rest live in settings alone.
      settings.options[f.flag] = after.options[f.flag];
      switch (f.flag) {
        case kLngFirst: display.lng_first = on; break;
        case kDmsFormat: display.dms_format = on; break;
        case kCompassDirection: display.compass_direction = on; break;
        case kShowDistance: display.show_distance = on; break;
        case kMetricUnit: display.metric_unit = on; break;
        default: break;
      }
    }
  }
}

std::vector<OptionsStep> ApplyOptions(const OptionValues& before, const OptionValues& after,
                                      bool map_shown, Settings& settings, DisplaySettings& display) {
  using K = OptionsStep::Kind;
  std::vector<OptionsStep> steps;
  // All new values go in first; flip then restores the old value of each option that a command
  // will change.
  settings.options = after.options;
  settings.file_count = after.file_count;
  settings.backup_interval = after.backup_interval;
  settings.google_maps_lang = after.map_language;

  auto changed = [&](OptionFlag f) { return before.option(f) != after.option(f); };
  // The command flips the option back to the new value and does the work with it.
  auto flip = [&](const Flip& f) {
    if (!changed(f.flag)) return;
    settings.options[f.flag] = before.options[f.flag];
    steps.push_back({K::kRunCommand, f.command});
  };

  for (const Flip& f : kFirstFlips) flip(f);
  // Fit Columns runs only when Auto Column is turned on, not when it is turned off.
  if (!before.option(kAutoColumn) && after.option(kAutoColumn))
    steps.push_back({K::kRunCommand, cmd::kFitColumns});
  for (const Flip& f : kDistanceFlips) flip(f);
  if (changed(kRecentFile) || before.file_count != after.file_count)
    steps.push_back({K::kTrimRecentFiles, after.option(kRecentFile) ? after.file_count : 0});
  // Shading has no command; a repaint shows the new value.
  if (changed(kShadeTable)) steps.push_back({K::kRepaintTable});
  flip(kStatusBarFlip);
  // A change of either the switch or the interval restarts or stops the timer.
  if (changed(kBackupFile) || before.backup_interval != after.backup_interval) {
    if (after.option(kBackupFile))
      steps.push_back({K::kStartBackupTimer, after.backup_interval});
    else
      steps.push_back({K::kStopBackupTimer});
  }
  if (map_shown) {
    // A language change runs the map command instead of the single switch commands, which are sent
    // only while the language stays the same.
    if (before.map_language == after.map_language) {
      for (const MapSwitch& s : kMapSwitches)
        if (changed(s.flag))
          steps.push_back({K::kMapCommand, after.option(s.flag) ? s.on_command : s.on_command + 1});
    } else {
      steps.push_back({K::kRunCommand, cmd::kGoogleMaps});
    }
  }

  // The switches without a command take effect in the live copy at once; the flipped
  // ones are still at their old values there.
  DisplaySettings live = DisplaySettingsFrom(settings);
  // adjacent_distances is not rebuilt from settings and keeps its current value.
  live.adjacent_distances = display.adjacent_distances;
  display = live;
  return steps;
}

}  // namespace quill
