/*
 * Tests the copy, cut and paste commands for point rows and for coordinate pairs, running them
 * through an in-memory clipboard and a scripted prompter that records every message and returns
 * queued answers. The fixture keeps one clipboard and one prompter per test, so a copy in one step
 * is what a later paste reads, and prompts build up across steps. Each test checks row contents,
 * selection, journal index and message ids after a command. Several wrap the command in
 * ExpectOneUndoStep, so its undo and redo are checked too. One free test reads coordinate texts
 * directly, with no document at all.
 */
#include "editing/clipboard_commands.h"

#include <gtest/gtest.h>

#include "core/distances.h"
#include "core/string_ids.h"
#include "editing/clipboard_block.h"
#include "editing/pasted_coordinates.h"
#include "editing_fixture.h"
#include "support/memory_clipboard.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::Column;
using testing::ExpectOneUndoStep;
using testing::MemoryClipboard;
using testing::Rows;
using testing::ScriptedPrompter;
using testing::Select;

class ClipboardCommands : public ::testing::Test {
 protected:
  // A fresh context is built for each call from the fixture's clipboard and prompter, with nullptr
  // as its third member.
  ClipboardCommandContext Context() { return {clipboard_, prompter_, nullptr}; }
  void Copy(Document& doc) {
    auto ctx = Context();
    // On failure, ASSERT_TRUE returns only from this helper and the calling test goes on, so a
    // failed copy also shows up as later mismatches.
    ASSERT_TRUE(CopyRowsCommand(doc, ctx));
  }
  void Paste(Document& doc) {
    auto ctx = Context();
    // The paste's return value is ignored; tests judge the paste by the document and by what the
    // prompter was asked.
    PasteRowsCommand(doc, ctx);
  }

  MemoryClipboard clipboard_;
  ScriptedPrompter prompter_;
};

// Cells run in the order name, longitude, latitude, phone, comment; the second and third rows
// leave later cells empty, so partly filled rows are copied too.
const std::vector<Cells> kThree = {{u"Casa", u"-3.70380", u"40.41670", u"912", u"nota"},
                                   {u"Bar", u"2.00000", u"1.00000", u"", u""},
                                   {u"Museo", u"", u"", u"", u""}};

// Rows 0 and 2 are copied, then pasted with row 1 selected; they land before Dos, and the pasted
// rows {1, 2} become the selection.
TEST_F(ClipboardCommands, PasteInsertsBeforeSelectionAsOneStep) {
  Document source;
  AddRows(source, kThree);
  Select(source, {0, 2});
  Copy(source);

  Document target;
  AddRows(target, {{u"Uno", u"", u"", u"", u""}, {u"Dos", u"", u"", u"", u""}});
  Select(target, {1});
  ExpectOneUndoStep(target, [&] { Paste(target); });
  EXPECT_EQ(Column(target, kColName), (std::vector<std::u16string>{u"Uno", u"Casa", u"Museo", u"Dos"}));
  EXPECT_EQ(Rows(target)[1], kThree[0]);
  EXPECT_EQ(target.table.SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(target.modified);

  // Without a selection the rows go to the end.
  target.table.SelectAll(false);
  // Turning the name check off lets Casa and Museo, already present, be pasted again without a
  // duplicate question, giving 4 + 2 = 6 rows.
  target.display.check_name = false;
  Paste(target);
  EXPECT_EQ(Column(target, kColName).back(), u"Museo");
  EXPECT_EQ(target.table.RowCount(), 6);
}

// With the temporary base row selected at index 0, the pasted row goes below it at index 1 instead
// of above it.
TEST_F(ClipboardCommands, PasteBelowTemporaryBaseRow) {
  Document doc;
  AddRows(doc, {{u"Base", u"1.00000", u"1.00000", u"", u""}, {u"Dos", u"", u"", u"", u""}});
  doc.base_is_temporary = true;
  // The block holds a single record with only a name, and the plain-text form is left empty.
  clipboard_.SetBlockAndText(kPoiBlockFormat, EncodeBlock({{{u"Nuevo"}}}, BlockLayout::FiveTexts), u"");
  Select(doc, {0});
  Paste(doc);
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Base", u"Nuevo", u"Dos"}));
}

// Between documents of different kinds, each kind sees its own format, and every kind
// the route editor's.
TEST_F(ClipboardCommands, PasteBetweenKinds) {
  struct Case {
    DocumentKind from, to;
    bool pasted;
    Cells first;
  };
  // Plain to Phonebook keeps only the name and phone, dropping the coordinates and comment.
  // Cameras neither give rows to plain documents nor take them, and each such refusal adds one
  // prompter message.
  const Case cases[] = {
      {DocumentKind::Plain, DocumentKind::Plain, true, kThree[0]},
      {DocumentKind::Plain, DocumentKind::Phonebook, true, {u"Casa", u"", u"", u"912", u""}},
      {DocumentKind::Phonebook, DocumentKind::Plain, true, {u"Casa", u"", u"", u"912", u""}},
      {DocumentKind::Plain, DocumentKind::Cameras, false, {}},
      {DocumentKind::Cameras, DocumentKind::Plain, false, {}},
  };
  for (const Case& c : cases) {
    Document source;
    source.kind = c.from;
    // A phonebook source gets a row without coordinates or comment, so both phonebook cases expect
    // the same row.
    AddRows(source, {c.from == DocumentKind::Phonebook ? Cells{u"Casa", u"", u"", u"912", u""} : kThree[0]});
    Select(source, {0});
    Copy(source);
    Document target;
    target.kind = c.to;
    // The prompter is shared across iterations, so its count is taken before the paste to measure
    // only this paste's message.
    const int asked = static_cast<int>(prompter_.asked.size());
    Paste(target);
    EXPECT_EQ(target.table.RowCount(), c.pasted ? 1 : 0) << int(c.from) << "->" << int(c.to);
    if (c.pasted) {
      EXPECT_EQ(Rows(target)[0], c.first) << int(c.from) << "->" << int(c.to);
    } else {
      EXPECT_EQ(prompter_.asked.size(), asked + 1u) << "told that nothing could be pasted";
    }
  }
  // The route editor's rows: name and coordinates, into a camera document too.
  clipboard_.blocks.clear();
  clipboard_.blocks[std::u16string(kRouteEditorBlockFormat)] =
      EncodeBlock({{{u"Ruta", u"-3.5", u"40.25", u"ignored", u"ignored"}}}, BlockLayout::RouteEditor);
  for (DocumentKind kind : {DocumentKind::Plain, DocumentKind::Cameras}) {
    Document target;
    target.kind = kind;
    Paste(target);
    ASSERT_EQ(target.table.RowCount(), 1);
    EXPECT_EQ(Rows(target)[0], (Cells{u"Ruta", u"-3.50000", u"40.25000", u"", u""}));
  }
}

// Every camera row carries the one camera name: pasting cameras asks nothing.
TEST_F(ClipboardCommands, CamerasAreNeverDuplicates) {
  // The check passes only because the two pasted cameras are appended after the existing row with
  // their speeds 60 and 80, while the prompter stays silent even with check_name on.
  const std::u16string name(CameraRowName());
  Document source;
  source.kind = DocumentKind::Cameras;
  AddRows(source, {{name, u"1.00000", u"1.00000", u"60", u""}, {name, u"2.00000", u"2.00000", u"80", u""}});
  Select(source, {0, 1});
  Copy(source);
  Document target;
  target.kind = DocumentKind::Cameras;
  target.display.check_name = true;
  AddRows(target, {{name, u"3.00000", u"3.00000", u"", u""}});
  Paste(target);
  EXPECT_EQ(Column(target, kColPhone), (std::vector<std::u16string>{u"", u"60", u"80"}));
  EXPECT_TRUE(prompter_.asked.empty());
}

// Expected outcomes: an all-whitespace name drops the record; the bar and the > become spaces;
// -0.000001 rounds to 0.00000 with no sign; latitude 91 is emptied; letters are stripped from the
// phone; and a longitude of abc is emptied.
TEST_F(ClipboardCommands, PastedRecordsFollowTheCellRules) {
  Document doc;
  clipboard_.blocks[std::u16string(kPoiBlockFormat)] = EncodeBlock(
      {
          {{u"  \t ", u"1", u"1", u"", u""}},             // no name left: skipped
          {{u"A|b>c", u"-0.000001", u"91", u"tel 600", u"x"}},  // cleaned, -0 is 0, latitude out of range
          {{u"Lejos", u"abc", u"0", u"", u""}},
      },
      BlockLayout::FiveTexts);
  Paste(doc);
  EXPECT_EQ(Rows(doc), (std::vector<Cells>{{u"A b c", u"0.00000", u"", u"600", u"x"},
                                           {u"Lejos", u"", u"0.00000", u"", u""}}));
}

// Only the second and later occurrences raise a question. Casa clashes with an existing row, the
// second Nuevo and the second Otro clash within the paste, and the first Nuevo and first Otro are
// pasted without asking.
TEST_F(ClipboardCommands, DuplicatesInsideOnePaste) {
  Document doc;
  doc.display.check_name = true;
  AddRows(doc, {{u"Casa", u"", u"", u"", u""}, {u"Fin", u"", u"", u"", u""}});
  Select(doc, {1});
  clipboard_.blocks[std::u16string(kPoiBlockFormat)] = EncodeBlock(
      {{{u"Nuevo"}}, {{u"Casa"}}, {{u"Nuevo"}}, {{u"Otro"}}, {{u"Otro"}}}, BlockLayout::FiveTexts);
  // Three answers are queued for three questions; the two No answers drop two records, which the
  // final message reports as 2.
  prompter_.answers = {Answer::No, Answer::No, Answer::Yes};  // drop Casa, drop the second Nuevo, keep Otro
  Paste(doc);
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Casa", u"Nuevo", u"Otro", u"Otro", u"Fin"}));
  ASSERT_FALSE(prompter_.asked.empty());
  EXPECT_EQ(prompter_.asked.back().id, msg::kDuplicatesDropped);
  EXPECT_EQ(prompter_.asked.back().arg, u"2");
}

// A damaged record makes the whole block refused: even the intact first record A is not pasted, no
// journal step is made, and the only message is kClipboardBusy.
TEST_F(ClipboardCommands, UnsoundBlockPastesNothing) {
  Document doc;
  AddRows(doc, kThree);
  std::vector<std::uint8_t> block = EncodeBlock({{{u"A"}}, {{u"B"}}}, BlockLayout::FiveTexts);
  block.resize(block.size() - 4);  // the second record cut short
  clipboard_.blocks[std::u16string(kPoiBlockFormat)] = block;
  const int index = doc.journal.current_index();
  Paste(doc);
  EXPECT_EQ(Rows(doc), kThree);
  EXPECT_EQ(doc.journal.current_index(), index);
  EXPECT_EQ(prompter_.ids(), std::vector<int>{msg::kClipboardBusy});
}

TEST_F(ClipboardCommands, CutDeletesOnlyWhatWasCopied) {
  Document doc;
  AddRows(doc, kThree);
  Select(doc, {1});
  // A broken clipboard makes the cut fail before anything is deleted, so the rows are unchanged
  // and only kClipboardBusy is shown.
  clipboard_.broken = true;
  auto ctx = Context();
  CutRowsCommand(doc, ctx);
  EXPECT_EQ(Rows(doc), kThree);
  EXPECT_EQ(prompter_.ids(), std::vector<int>{msg::kClipboardBusy});

  clipboard_.broken = false;
  ExpectOneUndoStep(doc, [&] { CutRowsCommand(doc, ctx); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Casa", u"Museo"}));
  // The plain-text form is tab-separated name, latitude, longitude with a CRLF ending: Bar's
  // stored longitude 2.00000 comes after its latitude 1.00000.
  EXPECT_EQ(clipboard_.text, u"Bar\t1.00000\t2.00000\r\n");
}

// The copied text puts the latitude first with N or S, then the longitude with E or W, joined by a
// comma and a space. An empty cell leaves its side blank, so a row with neither gives just the
// comma and space.
TEST_F(ClipboardCommands, CopyCoordinatesLettersOnlyFilledCells) {
  struct Case {
    Cells row;
    bool compass_shown;
    std::u16string text;
  };
  const Case cases[] = {
      {{u"A", u"-3.70380", u"40.41670"}, false, u"N 40.41670, W 3.70380"},
      {{u"A", u"", u"40.41670"}, false, u"N 40.41670, "},
      {{u"A", u"", u""}, false, u", "},
      {{u"A", u"W 3.70380", u"N 40.41670"}, true, u"N 40.41670, W 3.70380"},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.display.compass_direction = c.compass_shown;
    AddRows(doc, {c.row});
    Select(doc, {0});
    auto ctx = Context();
    CopyCoordinatesCommand(doc, ctx);
    EXPECT_EQ(clipboard_.text, c.text);
  }
}

// Bare numbers are ordered by lng_first. A letter before or after a number, in either case, fixes
// which coordinate it is and its sign, with S and W negative. A lone number, with or without a
// trailing comma, yields neither; N40.4S yields only the latitude; and "40 30 0 N" is read as
// degrees, minutes, seconds, giving 40.5.
TEST(PastedCoordinates, ReadsEitherOrder) {
  struct Case {
    const char16_t* text;
    bool lng_first;
    const char16_t* lng;
    const char16_t* lat;
  };
  const Case cases[] = {
      {u"40.4167 -3.7038", false, u"-3.70380", u"40.41670"},
      {u"40.4167 -3.7038", true, u"40.41670", u"-3.70380"},
      {u"3.7W 40.4N", false, u"-3.70000", u"40.40000"},
      {u"N 40.4167, W 3.7038", true, u"-3.70380", u"40.41670"},
      {u"w 3.7038\t n 40.4167", false, u"-3.70380", u"40.41670"},
      {u"3.7E, 40.4S", false, u"3.70000", u"-40.40000"},
      {u"3.7, 40.4N", true, u"3.70000", u"40.40000"},
      {u"N 40.4", false, u"", u""},
      {u"N40.4S", false, u"", u"40.40000"},
      {u"40.4167", false, u"", u""},
      {u"40.4167,", false, u"", u""},
      {u"40 30 0 N, 3 30 0 W", false, u"-3.50000", u"40.50000"},
      {u"abc, 3.5", false, u"3.50000", u""},
  };
  for (const Case& c : cases) {
    DisplaySettings s;
    s.lng_first = c.lng_first;
    const PastedCoordinates got = ReadPastedCoordinates(s, c.text);
    // The UTF-16 text is narrowed unit by unit into a std::string only to label a failing case.
    EXPECT_EQ(got.lng, c.lng) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(got.lat, c.lat) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// Each display form stores the pair the way it shows coordinates; a text without a
// separator empties both.
TEST_F(ClipboardCommands, PasteCoordinatesInEveryForm) {
  // Each case names a display form, the flags that switch it on, the text on the clipboard, and
  // the expected row for A; row B is expected to receive the same pair.
  struct Case {
    const char* form;
    bool dms, compass;
    std::u16string text;
    Cells row;
  };
  const Case cases[] = {
      {"decimal", false, false, u"40.5 -3.25", {u"A", u"-3.25000", u"40.50000"}},
      {"dms", true, false, u"40.5 -3.25", {u"A", u"-3° 15' 00.00\"", u"40° 30' 00.00\""}},
      {"compass", false, true, u"40.5 -3.25", {u"A", u"W 3.25000", u"N 40.50000"}},
      {"no separator", false, false, u"40.5", {u"A", u"", u""}},
  };
  for (const Case& c : cases) {
    Document doc;
    AddRows(doc, {{u"A", u"1.00000", u"1.00000"}, {u"B", u"1.00000", u"1.00000"}});
    // The display toggles run after AddRows, so the rows were stored as decimals and the pasted
    // pair must come out in the new form, e.g. -3.25 as -3° 15' 00.00".
    if (c.dms) ToggleDmsFormat(doc);
    if (c.compass) ToggleCompassDirection(doc);
    Select(doc, {0, 1});
    clipboard_.SetText(c.text);
    auto ctx = Context();
    // The pair goes to every selected row in one undo step, and the text with no separator still
    // makes a step that empties both cells of both rows.
    ExpectOneUndoStep(doc, [&] { PasteCoordinatesCommand(doc, ctx); });
    Cells second = c.row;
    second[0] = u"B";
    EXPECT_EQ(Rows(doc), (std::vector<Cells>{c.row, second})) << c.form;
  }
}

}  // namespace
}  // namespace quill
