/*
 * Tests the options dialog model from opening to applying. CurrentOptionValues builds OptionValues
 * from Settings and the live DisplaySettings. OptionsDialogState follows the ticks and edit boxes
 * and says which control ids are enabled, CheckOk checks the counts, and Result yields the values.
 * ApplyOptions compares the before and after values and returns an ordered list of OptionsStep.
 * Along the way it writes some values straight into Settings and DisplaySettings.
 */
#include "shell/options_dialog_state.h"

#include <gtest/gtest.h>

#include "core/string_table.h"
#include "shell/command_table.h"

namespace quill {
namespace {

using K = OptionsStep::Kind;

// Default-constructed settings give the starting values that most tests edit.
OptionValues Defaults() { return CurrentOptionValues(Settings{}, DisplaySettings{}); }

TEST(OptionsDialogTest, CurrentValuesTakeTheLiveDisplaySwitches) {
  Settings s;
  s.google_maps_lang = 8;
  s.file_count = 4;
  DisplaySettings d;
  d.lng_first = true;     // flipped by the header menu since the settings were read
  d.auto_column = false;
  // lng_first and auto_column are taken from the live DisplaySettings, while the file count and
  // map language come from Settings.
  OptionValues v = CurrentOptionValues(s, d);
  EXPECT_TRUE(v.option(kLngFirst));
  EXPECT_FALSE(v.option(kAutoColumn));
  EXPECT_EQ(v.file_count, 4);
  EXPECT_EQ(v.map_language, 8);
  // Index 8, set as the map language above, names its language through kMapLanguageNameIds just as
  // index 0 does.
  EXPECT_EQ(LoadText(kMapLanguageNameIds[0]), u"Espa\u00F1a");
  EXPECT_EQ(LoadText(kMapLanguageNameIds[8]), u"Japan");
}

TEST(OptionsDialogTest, EnablingFollowsTheBoxesAsTheyAreTicked) {
  OptionsDialogState st(Defaults(), DocumentKind::Plain);
  struct Rule {
    OptionFlag master;
    std::vector<int> followers;
  };
  // Each master option enables its follower control ids.
  const Rule rules[] = {
      {kShowToolbar, {5552, 5553}},
      {kShowDistance, {5569}},
      {kRecentFile, {5561, 5562, 5570}},
      {kBackupFile, {5573, 5574}},
  };
  for (const Rule& r : rules) {
    // Ticking on, off and on again shows that the followers track every change, not only the
    // first.
    for (bool on : {true, false, true}) {
      st.SetChecked(r.master, on);
      for (int id : r.followers) EXPECT_EQ(st.IsEnabled(id), on) << "control " << id << " on " << on;
    }
  }
  // Shading can be switched off, and on again, only while it is on as the dialog opens.
  for (const bool shaded : {false, true}) {
    // Only the opening value of kShadeTable differs between the two runs.
    OptionValues v = Defaults();
    v.options[kShadeTable] = shaded;
    OptionsDialogState shading(v, DocumentKind::Plain);
    // The box is ticked away from its opening value, then back. Control 5564 stays at the opening
    // value both times: with shaded false it is disabled even after ticking.
    for (const bool ticked : {!shaded, shaded}) {
      shading.SetChecked(kShadeTable, ticked);
      EXPECT_EQ(shading.IsEnabled(5564), shaded) << "shaded " << shaded << " ticked " << ticked;
    }
  }
  // Controls without a rule are always enabled.
  for (int id : {5550, 5551, 5554, 5557, 5558, 5559, 5560, 5572, 5575, 5576, 5578, 1, 2})
    EXPECT_TRUE(st.IsEnabled(id)) << id;
}

TEST(OptionsDialogTest, DistanceBoxIsDisabledOnlyForAPhonebook) {
  for (auto kind : {DocumentKind::Plain, DocumentKind::Cameras, DocumentKind::Phonebook}) {
    OptionsDialogState st(Defaults(), kind);
    // Of the three kinds, only Phonebook disables control 5558.
    EXPECT_EQ(st.IsEnabled(5558), kind != DocumentKind::Phonebook);
  }
  // The base-point box follows the distance box's tick, not its enabling.
  OptionValues v = Defaults();
  v.options[kShowDistance] = 1;
  // Here the distance box is disabled for a phonebook yet ticked, so 5569 is enabled.
  OptionsDialogState st(v, DocumentKind::Phonebook);
  EXPECT_TRUE(st.IsEnabled(5569));
}

// CheckOk returns a message id and a control to focus, both zero when accepted. A count is checked
// only while its box is ticked, and the file count is checked before the interval.
TEST(OptionsDialogTest, OkChecksTheCountsOfTickedBoxesOnly) {
  struct Case {
    const char* what;
    bool recent;
    std::u16string count;
    bool backup;
    std::u16string interval;
    int message;
    int focus;
  };
  // In "count wrong, list off" the bad count is ignored, so the empty interval is the error
  // reported.
  const Case cases[] = {
      {"both valid", true, u"9", true, u"99", 0, 0},
      {"empty count", true, u"", true, u"10", 14250, 5561},
      {"zero count", true, u"0", true, u"10", 14250, 5561},
      {"letter count", true, u"a", true, u"10", 14250, 5561},
      {"empty count, list off", false, u"", true, u"10", 0, 0},
      {"zero interval", true, u"7", true, u"0", 14251, 5573},
      {"empty interval", true, u"7", true, u"", 14251, 5573},
      {"empty interval, backup off", true, u"7", false, u"", 0, 0},
      {"both wrong: count first", true, u"0", true, u"", 14250, 5561},
      {"count wrong, list off", false, u"0", true, u"", 14251, 5573},
  };
  for (const Case& c : cases) {
    OptionsDialogState st(Defaults(), DocumentKind::Plain);
    st.SetChecked(kRecentFile, c.recent);
    st.SetChecked(kBackupFile, c.backup);
    st.SetFileCountText(c.count);
    st.SetBackupIntervalText(c.interval);
    // SetChecked runs before the texts are set, so an unticked box's text cannot count.
    auto check = st.CheckOk();
    EXPECT_EQ(check.message, c.message) << c.what;
    EXPECT_EQ(check.focus_control, c.focus) << c.what;
  }
  // The texts state the accepted ranges, [1, 9] for the list and [1, 99] minutes for the interval.
  EXPECT_EQ(LoadText(14250), u"El n\u00FAmero de la lista de archivos es erroneo\n\nRango de lista: [1, 9]");
  EXPECT_EQ(LoadText(14251),
            u"El intervalo de tiempo para guardar el archivo es erroneo\n\nRange de intervalo: [1, 99] minutos");
}

TEST(OptionsDialogTest, EditBoxesHoldTheirWidthAndUpDownsStopAtTheEnds) {
  OptionsDialogState st(Defaults(), DocumentKind::Plain);
  // Text longer than the box is cut to its width, so "35" keeps only "3".
  st.SetFileCountText(u"35");  // one character
  EXPECT_EQ(st.FileCountText(), u"3");
  st.SetBackupIntervalText(u"100");  // two characters
  EXPECT_EQ(st.BackupIntervalText(), u"10");

  st.SetFileCountText(u"8");
  // 8 steps to 9, and the second step stays at 9, the top of the range.
  st.StepFileCount(+1);
  st.StepFileCount(+1);
  EXPECT_EQ(st.FileCountText(), u"9");
  // From a cleared box the arrow starts at the last valid value.
  st.SetFileCountText(u"");
  // The empty box starts from the last valid value, 9, so one step down gives 8.
  st.StepFileCount(-1);
  EXPECT_EQ(st.FileCountText(), u"8");
  st.SetBackupIntervalText(u"2");
  // 2 goes to 1, and two more steps stay at 1, the bottom of the range.
  for (int i = 0; i < 3; ++i) st.StepBackupInterval(-1);
  EXPECT_EQ(st.BackupIntervalText(), u"1");
}

TEST(OptionsDialogTest, ResultStoresCountsOnlyWhenTheirBoxesAreTicked) {
  OptionsDialogState st(Defaults(), DocumentKind::Plain);
  st.SetFileCountText(u"3");
  st.SetBackupIntervalText(u"45");
  st.SetMapLanguage(6);
  st.SetMapLanguage(9);  // not a choice
  EXPECT_EQ(st.Result().file_count, 3);
  EXPECT_EQ(st.Result().backup_interval, 45);
  // Index 9 was ignored, so the last valid choice, 6, is kept.
  EXPECT_EQ(st.Result().map_language, 6);

  // Once the boxes are unticked, Result gives the default counts instead of the typed ones.
  st.SetChecked(kRecentFile, false);
  st.SetChecked(kBackupFile, false);
  EXPECT_EQ(st.CheckOk().message, 0);
  EXPECT_EQ(st.Result().file_count, kFileCountDefault);
  EXPECT_EQ(st.Result().backup_interval, kBackupIntervalDefault);
  EXPECT_FALSE(st.Result().option(kRecentFile));
}

// Every option is flipped and both counts change at once, so this run covers every step
// ApplyOptions can return in a single list.
TEST(OptionsDialogTest, ApplyRunsTheMenuCommandsInOrder) {
  Settings s;
  s.options[kShadeTable] = 0;
  // The live copy starts in agreement with s, so only the flipped values differ.
  DisplaySettings d = DisplaySettingsFrom(s);
  const OptionValues before = CurrentOptionValues(s, d);
  OptionValues after = before;
  // XOR flips each stored 0 or 1 flag to the other value.
  for (int f = 0; f < kOptionCount; ++f) after.options[f] ^= 1;
  after.file_count = 3;
  after.backup_interval = 20;

  // map_shown is true, so the map commands are part of the result.
  auto steps = ApplyOptions(before, after, /*map_shown=*/true, s, d);
  const std::vector<OptionsStep> expected = {
      {K::kRunCommand, 1048}, {K::kRunCommand, 1049}, {K::kRunCommand, 1050},
      {K::kRunCommand, 1051}, {K::kRunCommand, 1203}, {K::kRunCommand, 1204},
      {K::kRunCommand, 1205}, {K::kRunCommand, 1209}, {K::kRunCommand, 1210},
      {K::kTrimRecentFiles, 0},  // list switched off
      {K::kRepaintTable, 0},   {K::kRunCommand, 1056},
      {K::kStopBackupTimer, 0},  // backup switched off
      {K::kMapCommand, 12},    {K::kMapCommand, 14}, {K::kMapCommand, 16},
  };
  EXPECT_EQ(steps, expected);  // Auto Column turned off: no fitting

  // Before the commands run, their options still hold the old values.
  EXPECT_EQ(s.options[kShowMenuBar], before.options[kShowMenuBar]);
  EXPECT_EQ(d.show_distance, before.option(kShowDistance));
  // Switches without a command are in force at once, in the settings and the live copy.
  EXPECT_EQ(d.check_name, after.option(kCheckName));
  EXPECT_EQ(d.auto_column, after.option(kAutoColumn));
  EXPECT_EQ(s.options[kOptimisePoi], after.options[kOptimisePoi]);
  // The file count is written to the settings at once, without a step.
  EXPECT_EQ(s.file_count, 3);

}

// Each case makes one edit, so the steps it expects belong to that edit alone.
TEST(OptionsDialogTest, ApplyStepsForSingleEdits) {
  // From the defaults, except that every option named below starts off.
  struct Case {
    const char* what;
    void (*edit)(OptionValues&);
    bool map_shown;
    std::vector<OptionsStep> steps;
  };
  const Case cases[] = {
      {"nothing changed", [](OptionValues&) {}, true, {}},
      {"only check name", [](OptionValues& v) { v.options[kCheckName] ^= 1; }, true, {}},
      {"auto column on fits now",
       [](OptionValues& v) { v.options[kAutoColumn] = 1; }, false, {{K::kRunCommand, 1206}}},
      {"distance on", [](OptionValues& v) { v.options[kShowDistance] = 1; }, false,
       {{K::kRunCommand, 1209}}},
      {"recent list on with fewer files",
       [](OptionValues& v) {
         v.options[kRecentFile] = 1;
         // The new count 3 becomes the argument of the trim step.
         v.file_count = 3;
       },
       false, {{K::kTrimRecentFiles, 3}}},
      {"backup on with a new interval",
       [](OptionValues& v) {
         v.options[kBackupFile] = 1;
         // The new interval 30 becomes the argument of the start-timer step.
         v.backup_interval = 30;
       },
       false, {{K::kStartBackupTimer, 30}}},
      {"cookie on, map shown", [](OptionValues& v) { v.options[kGoogleMapsCookie] = 1; }, true,
       {{K::kMapCommand, 11}}},
      {"cookie on, map hidden", [](OptionValues& v) { v.options[kGoogleMapsCookie] = 1; }, false, {}},
      {"language rebuilds the page",
       [](OptionValues& v) {
         v.map_language = 2;
         // With the memo option on, a language change gives command 1045 while the map is shown,
         // and no step while it is hidden.
         v.options[kGoogleMapsMemo] = 1;
       },
       true, {{K::kRunCommand, 1045}}},
      {"language, map hidden", [](OptionValues& v) { v.map_language = 2; }, false, {}},
  };
  for (const Case& c : cases) {
    Settings s;
    // These options start off so that each case's edit turns one of them on.
    for (OptionFlag f : {kAutoColumn, kRecentFile, kBackupFile, kGoogleMapsCookie, kGoogleMapsMemo})
      s.options[f] = 0;
    DisplaySettings d = DisplaySettingsFrom(s);
    const OptionValues before = CurrentOptionValues(s, d);
    OptionValues after = before;
    c.edit(after);
    EXPECT_EQ(ApplyOptions(before, after, c.map_shown, s, d), c.steps) << c.what;
    // Whatever steps come back, the language and both counts end up in Settings.
    EXPECT_EQ(s.google_maps_lang, after.map_language) << c.what;
    EXPECT_EQ(s.file_count, after.file_count) << c.what;
    EXPECT_EQ(s.backup_interval, after.backup_interval) << c.what;
  }
}

}  // namespace
}  // namespace quill
