/*
 * Drives FileDispatch against scripted prompts, a scripted file chooser, a status recorder and
 * RecordingEvents, using real files in a scratch folder. The tests cover opening, importing,
 * duplicate-name questions, saving, Save As, export, the automatic save, the save question,
 * read-only and failing targets, startup and dropped files. They check both the document and the
 * OpenFileState that the dispatcher shares with the fixture. The prompter and chooser hand back
 * queued answers in order and keep what they were asked, which the tests read through ids(),
 * count(), asked and shown.
 */
#include "formats/file_dispatch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/undo_redo.h"
#include "support/file_type_printer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

// Counts the dispatcher's callbacks, so a test can tell how many loads replaced the document.
struct RecordingEvents : FileDispatchEvents {
  int replaced = 0, timer_restarts = 0, check_closes = 0;
  void DocumentReplaced() override { ++replaced; }
  void RestartAutosaveTimer() override { ++timer_restarts; }
  void CloseCheckResults() override { ++check_closes; }
};

// Message ids compared with what the prompter was asked.
constexpr int kMsgDropped = 14214;
constexpr int kMsgSaveCurrent = 14215;
constexpr int kMsgCannotOpen = 14217;
constexpr int kMsgCannotSave = 14220;
constexpr int kMsgWriteFailed = 14221;
constexpr int kMsgDamaged = 14224;
constexpr int kMsgReadOnly = 14258;
constexpr int kMsgDropCurrent = 14294;

class FileDispatchTest : public ::testing::Test {
 protected:
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (int r = 0; r < doc.table.RowCount(); ++r) names.push_back(doc.table.GetCell(r, kColName));
    return names;
  }
  // Writes an OV2 file of the given names and opens it, failing the test if the open fails. The
  // opened file replaces the document.
  void Open(const std::string& name, const std::vector<std::string>& rows) {
    WriteBytes(dir / name, Ov2Of(rows));
    ASSERT_TRUE(files.OpenPath(dir.U(name)));
  }
  // Makes the document modified by importing rows.
  void ImportRows(const std::string& name, const std::vector<std::string>& rows) {
    WriteBytes(dir / name, Ov2Of(rows));
    // The queued answer is what the chooser returns to the import dialog.
    chooser.answers.push_back(FileDialogAnswer{1, dir.U(name)});
    ASSERT_TRUE(files.Import());
  }

  ScratchFolder dir;
  Document doc;
  OpenFileState state;
  FileOptions options;
  ScriptedPrompter prompter;
  ScriptedChooser chooser;
  RecordingStatus status;
  RecordingEvents events;
  // Declared last, so every member it is given is already constructed when it is.
  FileDispatch files{doc, state, options, {&prompter, &chooser, &status, &events}};
};

TEST_F(FileDispatchTest, OpenReplacesTheDocumentAndLeavesNothingToUndo) {
  Open("first.ov2", {"Old"});
  doc.display.show_distance = true;
  // The distance column is shown before the second open, so the new file gets a base point.
  Open("a.ov2", {"Uno", "Dos", "Tres"});
  // With the distance column shown, row 0 is the base point of the new file.
  EXPECT_EQ(doc.base_row, 0);
  EXPECT_NE(doc.table.Distance(2), DistanceUnknown);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres"}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{0});
  EXPECT_EQ(doc.table.FocusedRow(), 0);
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(doc.journal.CanUndo());
  EXPECT_EQ(state.path, dir.U("a.ov2"));
  EXPECT_EQ(state.title, u"a");
  EXPECT_EQ(state.file_type, FileType{FileFormat::Ov2});
  // The recent list puts the latest file first.
  EXPECT_EQ(state.recent.entries(), (std::vector<std::u16string>{dir.U("a.ov2"), dir.U("first.ov2")}));
  // There is one replacement and one timer restart for each of the two opens.
  EXPECT_EQ(events.replaced, 2);
  EXPECT_EQ(events.timer_restarts, 2);
  EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(FileDispatchTest, DuplicateNamesFollowTheAnswers) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    std::vector<std::u16string> rows;
    const char16_t* dropped;  // the 14214 count, nullptr when nothing was dropped
  } cases[] = {
      {"keep all at the first question", {Answer::YesToAll}, {u"A", u"A", u"A", u"A", u"B"}, nullptr},
      {"drop all at the first question", {Answer::NoToAll}, {u"A", u"B"}, u"3"},
      {"keep, drop, keep: asked each time", {Answer::Yes, Answer::No, Answer::Yes}, {u"A", u"A", u"A", u"B"}, u"1"},
      {"drop each", {Answer::No, Answer::No, Answer::No}, {u"A", u"B"}, u"3"},
  };
  // The file holds four A's, then B. The first A is never asked about, so at most three questions
  // come.
  WriteBytes(dir / "dup.ov2", Ov2Of({"A", "A", "A", "A", "B"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass reopens the same file with the check switched on and fresh answers.
    doc.display.check_name = true;
    prompter.asked.clear();
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(files.OpenPath(dir.U("dup.ov2")));
    // For Yes, No, Yes, the second and fourth A stay and the third goes, leaving A, A, A, B and a
    // dropped count of 1.
    EXPECT_EQ(Names(), c.rows);
    // Every scripted answer is used and no further question is asked, so YesToAll or NoToAll ends
    // the asking.
    EXPECT_EQ(prompter.count(6000), static_cast<int>(c.answers.size()));
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_EQ(prompter.asked[0].arg, u"A");
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::DuplicateName);
    if (c.dropped) {
      EXPECT_EQ(prompter.asked.back().id, kMsgDropped);
      EXPECT_EQ(prompter.asked.back().arg, c.dropped);
      EXPECT_EQ(prompter.asked.back().icon, MessageIcon::Information);
    } else {
      EXPECT_EQ(prompter.count(kMsgDropped), 0);
    }
    // Dropped duplicates are a change the file does not have yet.
    EXPECT_EQ(doc.modified, c.dropped != nullptr);
    // Cleared so the next pass starts unmodified.
    doc.modified = false;
  }
}

TEST_F(FileDispatchTest, ImportIsOneUndoStepAndKeepsTheDocumentsIdentity) {
  Open("a.ov2", {"Uno", "Dos"});
  ImportRows("b.ov2", {"Tres", "Cuatro"});
  // Imported rows are appended after the open file's rows and become the selection.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres", u"Cuatro"}));
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(doc.modified);
  // The document keeps the opened file's path and title, while the imported file still goes first
  // in the recent list.
  EXPECT_EQ(state.path, dir.U("a.ov2"));
  EXPECT_EQ(state.title, u"a");
  EXPECT_EQ(state.recent.entries()[0], dir.U("b.ov2"));
  EXPECT_EQ(chooser.shown.back().title_id, 14212);
  EXPECT_TRUE(chooser.shown.back().must_exist);
  // A single undo takes out both imported rows.
  UndoCommand(doc);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Uno", u"Dos"}));
}

TEST_F(FileDispatchTest, FailedOpenLeavesANewEmptyDocument) {
  Open("a.ov2", {"Uno"});
  // Bytes that do not form a valid OV2 file.
  WriteBytes(dir / "bad.ov2", std::string("\x02\x05\x00", 3));
  EXPECT_FALSE(files.OpenPath(dir.U("bad.ov2")));
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].id, kMsgDamaged);
  EXPECT_EQ(prompter.asked[0].arg, u"bad.ov2");
  EXPECT_EQ(prompter.asked[0].icon, MessageIcon::Warning);
  // A failed open still replaces the document, which is left empty, untitled and unmodified.
  EXPECT_EQ(doc.table.RowCount(), 0);
  EXPECT_TRUE(state.path.empty());
  EXPECT_EQ(state.title, u"Sin titulo");
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(state.recent.size(), 1);  // failures are not remembered

  // A file that does not exist gets the cannot-open message instead of the damaged one.
  EXPECT_FALSE(files.OpenPath(dir.U("missing.ov2")));
  EXPECT_EQ(prompter.asked.back().id, kMsgCannotOpen);

  // A reader that knows where the file is broken has the message name the line.
  WriteBytes(dir / "bad.gpx", "<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\n<wpt lat=\"1\"></wpt>\n</gpx>");
  EXPECT_FALSE(files.OpenPath(dir.U("bad.gpx")));
  EXPECT_EQ(prompter.asked.back().id, kMsgDamaged);
  EXPECT_EQ(prompter.asked.back().arg, u"bad.gpx, l\u00EDnea 3");
}

TEST_F(FileDispatchTest, SaveAsTakesTheNewNameExportDoesNot) {
  Open("a.ov2", {"Uno", "Dos"});
  // Export writes the selection (row 0) and leaves the document as it was.
  chooser.answers.push_back(FileDialogAnswer{1, dir.U("sel.ov2")});
  // Only Uno is selected after the open, so only that row is exported.
  ASSERT_TRUE(files.Export());
  EXPECT_EQ(chooser.shown.back().title_id, 14213);
  EXPECT_TRUE(chooser.shown.back().confirm_overwrite);
  // The dialog offers the document title as the file name.
  EXPECT_EQ(chooser.shown.back().file_name, u"a");
  EXPECT_EQ(state.path, dir.U("a.ov2"));

  // A .gpi name is saved as .ov2, and the document follows it.
  doc.modified = true;
  chooser.answers.push_back(FileDialogAnswer{1, dir.U("b.gpi")});
  ASSERT_TRUE(files.SaveAs());
  EXPECT_EQ(state.path, dir.U("b.ov2"));
  EXPECT_EQ(state.title, u"b");
  EXPECT_FALSE(doc.modified);
  // No b.gpi is written.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.ov2", "b.ov2", "sel.ov2"}));

  ASSERT_TRUE(files.OpenPath(dir.U("sel.ov2")));
  // Reopening the export shows it held only the selected row.
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Uno"});
}

TEST_F(FileDispatchTest, ASaveTellsOnceHowManyNamesTheDeviceCodeCouldNotCarry) {
  Open("a.ov2", {"Uno"});
  ASSERT_TRUE(files.Save());
  // A plain name needs no replacing, so no message appears.
  EXPECT_EQ(prompter.count(msg::kNamesCharactersReplaced), 0);

  for (const char16_t* name : {u"Caf\u00E9 \U0001F600", u"\uC11C\uC6B8", u"\u4E2D"}) {
    // Of these three names, the first two lose characters when written and the third does not.
    SetPoiCell(doc, InsertPoiRow(doc, kAppendRow, name, false), kColLng, u"1");
  }
  ASSERT_TRUE(files.Save());
  EXPECT_EQ(prompter.count(msg::kNamesCharactersReplaced), 1);
  // The count is of names, 2, not of replaced characters, and the message comes once per save.
  EXPECT_EQ(prompter.asked.back().arg, u"2");
  EXPECT_EQ(prompter.asked.back().icon, MessageIcon::Information);
  ASSERT_TRUE(files.OpenPath(dir.U("a.ov2")));
  // The emoji, a surrogate pair, becomes a single '?', and each of the two Korean characters
  // becomes its own '?'.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Uno", u"Caf\u00E9 ?", u"??", u"\u4E2D"}));
}

TEST_F(FileDispatchTest, TheVariantTheReaderFindsIsWhatSaveWrites) {
  // A UTF-8 .csv is saved as UTF-8 .csv again.
  WriteBytes(dir / "a.csv", "\xEF\xBB\xBF-3.70379,40.41678,Uno\r\n");
  ASSERT_TRUE(files.OpenPath(dir.U("a.csv")));
  // The byte-order mark makes the reader report UTF-8, and that variant is kept in state.file_type
  // for the next save.
  EXPECT_EQ(state.file_type, (FileType{FileFormat::Csv, TextEncoding::Utf8, true}));
  doc.modified = true;
  ASSERT_TRUE(files.Save());
  EXPECT_EQ(ReadBytes(dir / "a.csv").substr(0, 3), "\xEF\xBB\xBF");

  // Any other extension is tab text, or a phonebook when it starts with a quote.
  doc.display.show_distance = true;
  WriteBytes(dir / "x.dat", "\"Ana\",\"+34 600\",\"CELL\"\r\n");
  ASSERT_TRUE(files.OpenPath(dir.U("x.dat")));
  EXPECT_EQ(state.file_type, FileType{FileFormat::Phonebook});
  EXPECT_EQ(doc.kind, DocumentKind::Phonebook);
  EXPECT_FALSE(doc.display.show_distance);  // a phonebook has no distances
  EXPECT_FALSE(doc.journal.CanUndo());
  // Save As of a phonebook writes the file but the document keeps its own name.
  chooser.answers.push_back(FileDialogAnswer{2, dir.U("y.txt")});
  ASSERT_TRUE(files.SaveAs());
  EXPECT_EQ(state.path, dir.U("x.dat"));
  // The written bytes equal the opened file's bytes, line ending included.
  EXPECT_EQ(ReadBytes(dir / "y.txt"), "\"Ana\",\"+34 600\",\"CELL\"\r\n");
}

TEST_F(FileDispatchTest, FavouritesAreReadUnderTheirOwnStatusAndSavedAsOv2) {
  struct Case {
    const char* file;
    FileType type;
    int status_id;
  };
  const Case cases[] = {
      {"MapSettings.cfg", FileType{FileFormat::Favourites}, msg::kReadingFavourites},
      {"a.ov2", FileType{FileFormat::Ov2}, msg::kReadingFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The favourites file is forty zero bytes. The case checks only that the load succeeds, the
    // status text it shows and the type it ends with.
    WriteBytes(dir / c.file, c.type.format == FileFormat::Ov2 ? Ov2Of({"Uno"}) : std::string(40, '\0'));
    // Cleared per case, so the last status text comes from this load.
    status.texts.clear();
    FileType type = c.type;
    ASSERT_TRUE(files.LoadOrSave(LoadMode::Open, dir.U(c.file), type));
    // Both loads leave the type as Ov2.
    EXPECT_EQ(type, FileType{FileFormat::Ov2});
    ASSERT_FALSE(status.texts.empty());
    EXPECT_EQ(status.texts.back(), ShapeStatusText(FormatMessage(c.status_id, {100LL})));
  }
}

TEST_F(FileDispatchTest, SaveFallsBackToSaveAsButTheAutomaticSaveNever) {
  ImportRows("rows.ov2", {"Uno"});  // an untitled, modified document
  // Without a path, the automatic save does nothing and opens no dialog.
  EXPECT_FALSE(files.AutosaveTick());
  EXPECT_TRUE(chooser.shown.size() == 1);  // only the import's dialog
  // Save falls back to Save As. No answer is queued, so the dialog is cancelled and the document
  // stays modified.
  EXPECT_FALSE(files.Save());              // Save As, cancelled
  ASSERT_EQ(chooser.shown.size(), 2u);
  EXPECT_EQ(chooser.shown.back().title_id, 14211);
  EXPECT_EQ(chooser.shown.back().preselected_entry, 1);
  EXPECT_TRUE(doc.modified);

  // A Garmin document has a path but cannot be written back.
  state.path = dir.U("g.gpi");
  state.file_type = FileType{FileFormat::Gpi};
  // A .gpi path also makes the automatic save do nothing.
  EXPECT_FALSE(files.AutosaveTick());
  EXPECT_EQ(chooser.shown.size(), 2u);
  chooser.answers.push_back(FileDialogAnswer{1, dir.U("g.gpi")});
  // The Save As answer names g.gpi, and the file is written as g.ov2.
  EXPECT_TRUE(files.Save());
  EXPECT_EQ(chooser.shown.back().preselected_entry, 1);
  EXPECT_EQ(state.path, dir.U("g.ov2"));

  // Nor can a KMZ: its archive is never overwritten with something else.
  doc.modified = true;
  state.path = dir.U("m.kmz");
  state.file_type = FileType{FileFormat::Kmz};
  EXPECT_FALSE(files.AutosaveTick());
  chooser.answers.push_back(FileDialogAnswer{1, dir.U("m.ov2")});
  EXPECT_TRUE(files.Save());
  EXPECT_EQ(chooser.shown.size(), 4u);
  EXPECT_EQ(state.path, dir.U("m.ov2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.kmz"));

  // With a path the automatic save writes quietly, and only when modified.
  doc.modified = true;
  status.texts.clear();
  // The .ov2 path from the last Save As lets the tick write without any status text.
  EXPECT_TRUE(files.AutosaveTick());
  EXPECT_FALSE(doc.modified);
  EXPECT_TRUE(status.texts.empty());
  // A second tick finds nothing modified and writes nothing.
  EXPECT_FALSE(files.AutosaveTick());
  EXPECT_EQ(AutosaveIntervalMinutes(options), 10);
  options.backup_interval = 0;
  // An interval of 0 gives 10 minutes, the same as the default options.
  EXPECT_EQ(AutosaveIntervalMinutes(options), 10);
}

TEST_F(FileDispatchTest, SavePromptAnswers) {
  // Nothing to lose: the lighter question.
  prompter.answers = {Answer::Cancel, Answer::Ok};
  // An untitled, unmodified document gets the drop question, which names the untitled title.
  // Cancel returns false and Ok returns true.
  EXPECT_FALSE(files.SavePrompt());
  EXPECT_TRUE(files.SavePrompt());
  EXPECT_EQ(prompter.asked[0].id, kMsgDropCurrent);
  EXPECT_EQ(prompter.asked[0].arg, u"Sin titulo");
  // Enter must not throw the document away.
  EXPECT_EQ(prompter.asked[0].preselected, Answer::Cancel);

  Open("a.ov2", {"Uno"});
  ImportRows("b.ov2", {"Dos"});
  std::string before = ReadBytes(dir / "a.ov2");
  prompter.asked.clear();
  // After the import the document is modified, so each call asks the save question. Cancel stays,
  // No goes on without writing, and Yes writes the file.
  prompter.answers = {Answer::Cancel, Answer::No, Answer::Yes};
  EXPECT_FALSE(files.SavePrompt());
  EXPECT_TRUE(files.SavePrompt());
  EXPECT_EQ(ReadBytes(dir / "a.ov2"), before);
  // No left the document modified, so Yes is still asked and saves.
  EXPECT_TRUE(files.SavePrompt());
  EXPECT_NE(ReadBytes(dir / "a.ov2"), before);
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(prompter.ids(), (std::vector<int>{kMsgSaveCurrent, kMsgSaveCurrent, kMsgSaveCurrent}));
  EXPECT_EQ(prompter.asked[0].arg, u"a");

  // Yes on an untitled document whose Save As is cancelled stays.
  ASSERT_TRUE(files.NewDocument());
  ImportRows("b.ov2", {"Dos"});
  prompter.answers = {Answer::Yes};
  // Yes leads to Save As, which is cancelled because no file is queued, so the prompt returns
  // false.
  EXPECT_FALSE(files.SavePrompt());
  EXPECT_TRUE(doc.modified);
  // New asks first and stays on Cancel.
  prompter.answers = {Answer::Cancel};
  EXPECT_FALSE(files.NewDocument());
  // The imported row is still there.
  EXPECT_EQ(doc.table.RowCount(), 1);
}

TEST_F(FileDispatchTest, ReadOnlyTargetIsAskedAboutBeforeWriting) {
  Open("a.ov2", {"Uno"});
  ImportRows("b.ov2", {"Dos"});
  std::string before = ReadBytes(dir / "a.ov2");
  // Only read permission is left on the target.
  std::filesystem::permissions(dir / "a.ov2", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

  prompter.answers = {Answer::Cancel};
  EXPECT_FALSE(files.Save());
  // Cancel at the read-only question stops the save with no other message and no write.
  ASSERT_EQ(prompter.ids(), std::vector<int>{kMsgReadOnly});  // no further message
  EXPECT_EQ(prompter.asked[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(prompter.asked[0].preselected, Answer::Cancel);
  EXPECT_EQ(prompter.asked[0].arg, u"a.ov2");
  EXPECT_EQ(ReadBytes(dir / "a.ov2"), before);
  EXPECT_TRUE(doc.modified);

  prompter.answers = {Answer::Ok};
  EXPECT_TRUE(files.Save());
  EXPECT_NE(ReadBytes(dir / "a.ov2"), before);
  auto perms = std::filesystem::status(dir / "a.ov2").permissions();
  // After writing, the owner can write and the group read permission is kept.
  EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  EXPECT_NE(perms & std::filesystem::perms::group_read, std::filesystem::perms::none);
}

TEST_F(FileDispatchTest, FailedWriteLeavesTheOldFileByteForByte) {
  Open("a.ov2", {"Uno"});
  // Two hundred long names make the file larger than the 1000-byte limit set below.
  std::vector<std::string> many(200, "Un nombre bastante largo");
  ImportRows("b.ov2", many);
  std::string before = ReadBytes(dir / "a.ov2");

  // A disk that fills up half way through the write.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
  // process.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved = files.Save();
  // The limit and the handler are restored before any assertion, since a failing assertion could
  // return early.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved);
  ASSERT_EQ(prompter.ids(), std::vector<int>{kMsgWriteFailed});
  EXPECT_EQ(prompter.asked[0].arg, u"a.ov2");
  EXPECT_EQ(ReadBytes(dir / "a.ov2"), before);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.ov2", "b.ov2"}));  // no temporary file left
  EXPECT_TRUE(doc.modified);
}

TEST_F(FileDispatchTest, ATargetThatCannotBeCreatedIsNotAWriteFailure) {
  Open("a.ov2", {"Uno"});
  for (bool save_as : {false, true}) {
    SCOPED_TRACE(save_as ? "save as" : "export");
    prompter.asked.clear();
    // The folder gone does not exist, so the target cannot be created.
    chooser.answers.push_back(FileDialogAnswer{1, dir.U("gone/b.ov2")});
    EXPECT_FALSE(save_as ? files.SaveAs() : files.Export());
    // This gives the cannot-save message with the file's leaf name, not the write-failed one.
    ASSERT_EQ(prompter.ids(), std::vector<int>{kMsgCannotSave});
    EXPECT_EQ(prompter.asked[0].arg, u"b.ov2");
    EXPECT_EQ(prompter.asked[0].icon, MessageIcon::Warning);
  }
  EXPECT_EQ(state.path, dir.U("a.ov2"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ov2"});
}

TEST_F(FileDispatchTest, TranslateNameWritesTheDeviceNameAndDropsThePlainOne) {
  options.translate_name = true;
  Open("\xE4\xB8\xAD.ov2", {"Uno"});  // U+4E2D
  doc.modified = true;
  ASSERT_TRUE(files.Save());
  // With translate_name on, the save writes under the translated name and removes the file with
  // the plain name, while the title keeps the plain one.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"}J+O.ov2"});
  EXPECT_EQ(state.title, u"\u4E2D");
}

TEST_F(FileDispatchTest, StartupOpensTheCommandLineFileOrTheLastOne) {
  WriteBytes(dir / "a.ov2", Ov2Of({"Uno"}));
  WriteBytes(dir / "b.ov2", Ov2Of({"Dos"}));
  std::filesystem::create_directory(dir / "folder.ov2");
  state.recent.Assign({dir.U("folder.ov2"), dir.U("b.ov2")});
  // With true and a missing command-line file, the first recent entry is tried. Here that entry is
  // a folder, so nothing opens.
  EXPECT_FALSE(files.OpenAtStartup(dir.U("missing.ov2"), true));  // the last one is a folder
  state.recent.Assign({dir.U("b.ov2")});
  // An empty path with false opens nothing, even though b.ov2 is in the recent list.
  EXPECT_FALSE(files.OpenAtStartup(u"", false));
  // An existing command-line file wins over the recent list.
  EXPECT_TRUE(files.OpenAtStartup(dir.U("a.ov2"), true));
  EXPECT_EQ(state.title, u"a");
  state.recent.Assign({dir.U("b.ov2")});
  EXPECT_TRUE(files.OpenAtStartup(dir.U("missing.ov2"), true));
  EXPECT_EQ(state.title, u"b");
  // None of the startup attempts asked anything.
  EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(FileDispatchTest, DroppedFiles) {
  WriteBytes(dir / "a.ov2", Ov2Of({"Uno"}));
  std::vector<std::u16string> two{dir.U("a.ov2"), dir.U("b.ov2")};
  std::vector<std::u16string> dat{dir.U("x.dat")};
  std::vector<std::u16string> ov2{dir.U("a.ov2")};
  // Two files at once and a .dat file each give one message. The drop onto the map panel, with
  // true, gives none.
  files.DropFiles(two, false);
  files.DropFiles(dat, false);
  files.DropFiles(ov2, true);  // onto the map panel
  EXPECT_EQ(prompter.ids(), (std::vector<int>{14295, 14479}));
  EXPECT_EQ(prompter.asked[1].arg, u"x.dat");
  // None of the three drops loaded any rows.
  EXPECT_EQ(doc.table.RowCount(), 0);
  // A single .ov2 dropped on the table opens it.
  files.DropFiles(ov2, false);
  EXPECT_EQ(doc.table.RowCount(), 1);
}

}  // namespace
}  // namespace quill
