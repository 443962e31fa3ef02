#pragma once
// The options dialog (6014) as plain state: the 24 boxes, the two counts with their
// up-downs, the map language, which controls are enabled, the checks OK makes, and
// what the main window runs afterwards. The window only draws this and forwards input.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_settings.h"
#include "core/option_table.h"
#include "core/poi_types.h"
#include "core/settings.h"
#include "core/string_ids.h"

namespace quill {

namespace opt {
inline constexpr int kDialog = 6014;
// Check box of each option flag, in option-table order.
inline constexpr int kBoxIds[kOptionCount] = {
    5550, 5551, 5552, 5553, 5554, 5555, 5556, 5557, 5558, 5559, 5560, 5563,
    5564, 5565, 5566, 5567, 5568, 5569, 5570, 5571, 5572, 5576, 5577, 5578,
};
inline constexpr int kFileCountEdit = 5561, kFileCountUpDown = 5562;
inline constexpr int kBackupIntervalEdit = 5573, kBackupIntervalUpDown = 5574;
inline constexpr int kMapLanguageList = 5575;
inline constexpr int kOk = 1, kCancel = 2;

inline constexpr int kMinFileCount = 1, kMaxFileCount = 9;
inline constexpr int kMinBackupInterval = 1, kMaxBackupInterval = 99;
// The edit boxes take one and two characters.
inline constexpr int kFileCountChars = 1, kBackupIntervalChars = 2;
}  // namespace opt

// Choices of the "Idioma:" list, by map language 0 to 8: their string ids.
inline constexpr int kMapLanguageCount = 9;
inline constexpr int kMapLanguageNameIds[kMapLanguageCount] = {
    msg::kMapLanguageSpain,     msg::kMapLanguageUsa,     msg::kMapLanguageUk,
    msg::kMapLanguageAustralia, msg::kMapLanguageTaiwan,  msg::kMapLanguageChina,
    msg::kMapLanguageFrance,    msg::kMapLanguageGermany, msg::kMapLanguageJapan,
};

// What the dialog edits.
struct OptionValues {
  std::array<int, kOptionCount> options{};
  int file_count = kFileCountDefault;
  int backup_interval = kBackupIntervalDefault;
  int map_language = 0;

  bool option(OptionFlag f) const { return options[f] != 0; }
  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

// The values in force: the settings, with the display switches taken from the
// document's live copy (the header commands change that one).
OptionValues CurrentOptionValues(const Settings& settings, const DisplaySettings& display);

class OptionsDialogState {
 public:
  OptionsDialogState(const OptionValues& current, DocumentKind kind);

  bool IsChecked(OptionFlag f) const { return edited_.options[f] != 0; }
  void SetChecked(OptionFlag f, bool on) { edited_.options[f] = on ? 1 : 0; }
  // Box id (5550...) to flag, or -1 for another control.
  static int FlagOfBox(int box_id);

  // Whether a control (box, edit box, up-down, list) is enabled now.
  bool IsEnabled(int control_id) const;

  // The edit boxes hold text: the user may type anything or clear them.
  const std::u16string& FileCountText() const { return file_count_text_; }
  const std::u16string& BackupIntervalText() const { return backup_interval_text_; }
  void SetFileCountText(std::u16string_view text);
  void SetBackupIntervalText(std::u16string_view text);
  // An up-down arrow: one step from the shown value (the last valid one when the box
  // holds none), stopping at the ends of its range.
  void StepFileCount(int delta);
  void StepBackupInterval(int delta);

  int MapLanguage() const { return edited_.map_language; }
  void SetMapLanguage(int language);

  // OK: 0 when the values are good; else the message to show (information icon) and
  // the edit box to select and focus, and the dialog stays open.
  struct Check {
    int message = 0;
    int focus_control = 0;
  };
  Check CheckOk() const;
  // The values OK stores (call after CheckOk passed): every flag and the language; the
  // count and the interval only when their boxes are ticked, else the old ones.
  OptionValues Result() const;

  const OptionValues& Original() const { return original_; }

 private:
  OptionValues original_;
  OptionValues edited_;  // flags and language; counts live in the texts
  DocumentKind kind_;
  std::u16string file_count_text_, backup_interval_text_;
  int file_count_pos_, backup_interval_pos_;  // the up-downs' last valid values
};

// What the main window does after OK, in order.
struct OptionsStep {
  enum class Kind {
    kRunCommand,          // value: the command, run as the menu runs it
    kTrimRecentFiles,     // value: files kept in the list and menu (0: list off, all removed)
    kRepaintTable,        // the table (unless it shows a background image) and the check results
    kStartBackupTimer,    // value: interval in minutes
    kStopBackupTimer,
    kMapCommand,          // value: PutGoogleMaps command for the shown map
  };
  Kind kind;
  int value = 0;
  friend bool operator==(const OptionsStep&, const OptionsStep&) = default;
};

// Stores what OK produced into the settings and the live display switches, except the
// options a command flips: those keep their old value so that the command, run from
// the returned steps, flips them and does its work. `map_shown`: the map panel is up.
std::vector<OptionsStep> ApplyOptions(const OptionValues& before, const OptionValues& after,
                                      bool map_shown, Settings& settings, DisplaySettings& display);
// For a step whose command is unavailable (Lng First in a phonebook, Large Toolbar with
// the toolbar just hidden): the option takes its new value without the command's work.
void ApplyOptionWithoutCommand(int command, const OptionValues& after, Settings& settings,
                               DisplaySettings& display);

}  // namespace quill
