/*
 * Tests the row editing functions on a Document: name, phone, comment and coordinate cleaning,
 * lookup by name, and insert, delete and move. A RecordingObserver joins doc.listeners in SetUp
 * and logs each notice as a string, so tests can check which events fire and in what order. The
 * journal starts in Replaying, so setup rows leave no undo steps. Tests switch to NewStep or
 * Recording to check what gets recorded.
 */
#include "core/row_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using testing::RecordingObserver;

class RowOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.listeners.Add(&seen);
    // Replaying keeps AddRow from recording; the insert test shows CanUndo stays false in this
    // state.
    doc.journal.SetState(JournalState::Replaying);
  }
  // Appends an unselected row with the given name and returns its index.
  int AddRow(std::u16string_view name) { return InsertPoiRow(doc, kAppendRow, name, false); }

  Document doc;
  RecordingObserver seen;
};

// Each '>', '|', tab, CR and LF becomes a space and U+200E is removed. Ends are trimmed and the
// text is cut to 255. CleanName edits in place and returns the new length. CR and LF make two
// spaces, hence "x y  z".
TEST(CleanNameTest, Cases) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"a>b|c", u"a b c"},
      {u"   ", u""},
      {u"", u""},
      {u"  x\ty\r\nz  ", u"x y  z"},
      {u"a\u200Eb", u"ab"},
      {std::u16string(300, u'n'), std::u16string(255, u'n')},
  };
  for (Case c : cases) {
    std::u16string text = c.in;
    EXPECT_EQ(CleanName(text), c.out.size());
    EXPECT_EQ(text, c.out) << Utf16ToUtf8(c.in);
  }
}

// Cameras keep a number cut to 20..140 and rounded down to tens, with 0 kept as 0; "60 km" empties
// the cell. Plain drops letters and parentheses, trims the start and stops at 18 characters;
// "(91)" leaves "91 ". Phonebook keeps "*#06#" as written.
TEST_F(RowOpsTest, PhoneCellRules) {
  struct Case {
    DocumentKind kind;
    std::u16string in, out;
  } cases[] = {
      {DocumentKind::Cameras, u"150", u"140"},
      {DocumentKind::Cameras, u"1", u"20"},
      {DocumentKind::Cameras, u"95", u"90"},
      {DocumentKind::Cameras, u"5", u"20"},
      {DocumentKind::Cameras, u"0", u"0"},
      {DocumentKind::Cameras, u"99999999999999999999", u"140"},
      {DocumentKind::Cameras, u"60 km", u""},
      {DocumentKind::Plain, u"  +34--91 x 22##", u"+34--91 22##"},
      {DocumentKind::Plain, u"+34 (91) 22", u"+34 91 22"},
      {DocumentKind::Plain, u"123456789012345678901234567890", u"123456789012345678"},
      {DocumentKind::Plain, u"(91)", u"91 "},
      {DocumentKind::Plain, u"", u""},
      {DocumentKind::Phonebook, u"*#06#", u"*#06#"},
  };
  const int row = AddRow(u"p");
  for (const Case& c : cases) {
    doc.kind = c.kind;
    // Resetting to "old" each time shows that an empty result was written and not just left.
    SetPoiCell(doc, row, kColPhone, u"old");
    SetPhoneCell(doc, c.in, row);
    EXPECT_EQ(doc.table.GetCell(row, kColPhone), c.out) << Utf16ToUtf8(c.in);
  }
}

// Phonebook and Cameras accept only their own type texts, matched with case, after trimming;
// anything else empties the cell. Plain follows the CleanName rules. Nothing is reset between
// cases, so "Radar" shows a rejected text clearing an earlier one.
TEST_F(RowOpsTest, CommentCellRules) {
  struct Case {
    DocumentKind kind;
    std::u16string in, out;
  } cases[] = {
      {DocumentKind::Phonebook, u"casa", u""},
      {DocumentKind::Phonebook, u"Casa", u"Casa"},
      {DocumentKind::Phonebook, u" Trabajo ", u"Trabajo"},
      {DocumentKind::Cameras, u"Semáforo", u"Semáforo"},
      {DocumentKind::Cameras, u"Paso a nivel sin barreras", u"Paso a nivel sin barreras"},
      {DocumentKind::Cameras, u"Radar", u""},
      {DocumentKind::Plain, u"Calle\tMayor\r\n1 ", u"Calle Mayor  1"},
      {DocumentKind::Plain, std::u16string(256, u'c'), std::u16string(255, u'c')},
  };
  const int row = AddRow(u"p");
  for (const Case& c : cases) {
    doc.kind = c.kind;
    SetCommentCell(doc, c.in, row);
    EXPECT_EQ(doc.table.GetCell(row, kColComment), c.out) << Utf16ToUtf8(c.in);
  }
  // The type tables are looked up by index: camera 0 and 11, phonebook 3.
  EXPECT_EQ(CameraTypeText(0), u"Fijo");
  EXPECT_EQ(CameraTypeText(11), u"Paso a nivel sin barreras");
  EXPECT_EQ(PhonebookTypeText(3), u"Casa");
  EXPECT_EQ(CameraRowName(), u"Cámara de Seguridad");
}

// Values show five decimals, rounded half up, as 12.345678 gives 12.34568. A negative zero shows
// as 0.00000, and an exponent such as -3.5e1 is accepted. Longitude runs to ±180 and latitude to
// ±90. Bad or out-of-range text empties the cell when clear is set and leaves it as it was
// otherwise.
TEST_F(RowOpsTest, CoordinateCellRules) {
  struct Case {
    int column;
    std::u16string in;
    bool clear;
    std::u16string out;  // "keep" leaves the previous text
  } cases[] = {
      {kColLng, u"-0.000001", true, u"0.00000"},
      {kColLng, u"-0", true, u"0.00000"},
      {kColLng, u"+0.0", true, u"0.00000"},
      {kColLat, u"0", false, u"0.00000"},
      {kColLng, u"-3.70379", true, u"-3.70379"},
      {kColLng, u"abc", true, u""},
      {kColLng, u"abc", false, u"keep"},
      {kColLng, u"", true, u""},
      {kColLng, u"", false, u"keep"},
      {kColLng, u"180.000006", true, u""},
      {kColLat, u"90.000006", false, u"keep"},
      {kColLat, u"-95", true, u""},
      // Texts that look almost like the shown form still go through the conversion.
      {kColLng, u"-0.00000", true, u"0.00000"},
      {kColLng, u"03.50000", true, u"3.50000"},
      {kColLng, u"12.345678", true, u"12.34568"},
      {kColLng, u"180.00000", true, u"180.00000"},
      {kColLng, u"180.00001", true, u""},
      {kColLat, u"90.00000", true, u"90.00000"},
      {kColLat, u"-89.99999", true, u"-89.99999"},
      {kColLat, u"100.00000", true, u""},
      {kColLat, u"-3.5e1", true, u"-35.00000"},
  };
  const int row = AddRow(u"p");
  for (const Case& c : cases) {
    // A known starting value makes "keep" checkable.
    SetPoiCell(doc, row, c.column, u"1.00000");
    SetCoordinateCell(doc, c.column, c.in, row, c.clear);
    EXPECT_EQ(doc.table.GetCell(row, c.column), c.out == u"keep" ? u"1.00000" : c.out)
        << Utf16ToUtf8(c.in) << " clear " << c.clear;
  }
  // The limits themselves are inside: 180.000004 is 18000000 units.
  SetCoordinateCell(doc, kColLng, u"180.000004", row, true);
  EXPECT_FALSE(doc.table.CellEmpty(row, kColLng));
  SetCoordinateCell(doc, kColLat, u"-90.000004", row, true);
  EXPECT_FALSE(doc.table.CellEmpty(row, kColLat));
}

// Matching is exact and case-sensitive over the whole name, and the first hit wins. The second
// argument is a row to skip, and -1 means none was found.
TEST_F(RowOpsTest, FindRowByNameIsExactAndSkipsTheExceptedRow) {
  AddRow(u"casa");
  AddRow(u"Casa");
  AddRow(u"Casa");
  AddRow(u"Casa grande");
  EXPECT_EQ(FindRowByName(doc, u"Casa"), 1);
  EXPECT_EQ(FindRowByName(doc, u"Casa", 1), 2);
  EXPECT_EQ(FindRowByName(doc, u"casa", 0), -1);
  EXPECT_EQ(FindRowByName(doc, u"CASA"), -1);
  EXPECT_EQ(FindRowByName(doc, u"Casa gran"), -1);
}

// Asking for selection also moves the focus. Once in NewStep, an insert at row 0 records an
// InsertRow node with the base row as it was, and listeners get "inserted 0".
TEST_F(RowOpsTest, InsertSelectsWhenAskedAndRecordsUnlessReplaying) {
  const int a = InsertPoiRow(doc, kAppendRow, u"a", true);
  EXPECT_TRUE(doc.table.IsSelected(a));
  EXPECT_EQ(doc.table.FocusedRow(), a);
  EXPECT_FALSE(doc.journal.CanUndo());

  doc.base_row = 0;
  doc.journal.SetState(JournalState::NewStep);
  const int b = InsertPoiRow(doc, 0, u"b", false);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(doc.table.IsSelected(0));
  ASSERT_TRUE(doc.journal.CanUndo());
  EXPECT_EQ(doc.journal.CurrentHead()->kind, UndoKind::InsertRow);
  EXPECT_EQ(doc.journal.CurrentHead()->base_row_at_insert, 0);
  EXPECT_EQ(seen.events.back(), "inserted 0");
}

// Which states record a SetText change.
TEST_F(RowOpsTest, SetCellRecordsOnlyInANewStepOrAfterAnotherSetText) {
  AddRow(u"a");
  struct Case {
    const char* name;
    JournalState state;
    bool insert_first;  // the step's head is an insert
    std::size_t step_nodes;
  } cases[] = {
      {"new step", JournalState::NewStep, false, 1},
      {"recording after a set", JournalState::Recording, false, 2},
      {"recording after an insert", JournalState::Recording, true, 1},
      {"replaying", JournalState::Replaying, false, 1},
  };
  // Each case starts a fresh step holding one insert or one set, then switches state. A later set
  // joins the step only in Recording after another set, which gives a size of 2.
  for (const Case& c : cases) {
    doc.journal.Clear();
    doc.journal.SetState(JournalState::NewStep);
    if (c.insert_first) InsertPoiRow(doc, kAppendRow, u"n", false);
    else SetPoiCell(doc, 0, kColComment, u"first");
    doc.journal.SetState(c.state);
    // Clearing again leaves the phone set alone in a new step, so its size is 1.
    if (c.state == JournalState::NewStep) doc.journal.Clear();
    SetPoiCell(doc, 0, kColPhone, u"1");
    EXPECT_EQ(doc.journal.StepSize(doc.journal.current_index()), c.step_nodes) << c.name;
  }
}

// Every set reports its cell once, but the row is redrawn only when a coordinate goes from empty
// to filled or back.
TEST_F(RowOpsTest, CoordinateGoingEmptyOrFilledRedrawsTheRow) {
  const int row = AddRow(u"a");
  struct Case {
    int column;
    std::u16string text;
    bool redraw;
  } cases[] = {
      {kColLng, u"1.00000", true},   // empty -> filled
      {kColLng, u"2.00000", false},  // filled -> filled
      {kColLng, u"", true},          // filled -> empty
      {kColComment, u"x", false},
  };
  for (const Case& c : cases) {
    seen.events.clear();
    SetPoiCell(doc, row, c.column, c.text);
    EXPECT_EQ(seen.Count("cell 0 " + std::to_string(c.column)), 1);
    EXPECT_EQ(seen.Count("redraw 0"), c.redraw ? 1 : 0) << "column " << c.column;
  }
}

// Listeners hear "before" ahead of "removed". Deleting row 0 moves base row 2 to 1, and the node
// keeps the deleted cells with base_flag 0. Deleting the temporary base row sets base_row to -1
// and base_flag 2. Both deletions share one step, since NewStep was set only once.
TEST_F(RowOpsTest, DeleteTellsTheMapFirstAndMovesTheBaseRow) {
  for (auto n : {u"a", u"b", u"c", u"d"}) AddRow(n);
  doc.base_row = 2;
  doc.journal.SetState(JournalState::NewStep);
  seen.events.clear();
  DeletePoiRow(doc, 0);
  EXPECT_EQ(doc.base_row, 1);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"before 0", "removed 0"}));
  EXPECT_EQ(doc.journal.CurrentHead()->saved_row.Cell(kColName), u"a");
  EXPECT_EQ(doc.journal.CurrentHead()->base_flag, 0);

  doc.base_is_temporary = true;
  DeletePoiRow(doc, 1);
  EXPECT_EQ(doc.base_row, -1);
  EXPECT_EQ(doc.journal.CurrentHead()->base_flag, 2);
  EXPECT_EQ(doc.journal.StepSize(doc.journal.current_index()), 2u);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"b");
  EXPECT_EQ(doc.table.GetCell(1, kColName), u"d");
}

// Moving row 2 up swaps it with row 1. Selection, focus and each row's id follow the cells. The
// step gets a MoveUp node at the new row, listeners hear "exchanged 2 1", and the document is
// marked modified.
TEST_F(RowOpsTest, MoveExchangesCellsAndSelectionFollows) {
  for (auto n : {u"a", u"b", u"c"}) AddRow(n);
  const RowId id0 = doc.table.IdOf(0), id1 = doc.table.IdOf(1), id2 = doc.table.IdOf(2);
  doc.table.SetSelected(2, true);
  doc.journal.SetState(JournalState::NewStep);
  MovePoiRow(doc, 2, -1);
  EXPECT_EQ(doc.table.GetCell(1, kColName), u"c");
  EXPECT_EQ(doc.table.GetCell(2, kColName), u"b");
  EXPECT_TRUE(doc.table.IsSelected(1));
  EXPECT_FALSE(doc.table.IsSelected(2));
  EXPECT_EQ(doc.table.FocusedRow(), 1);
  // Each row keeps its id: the results window finds moved rows by it.
  EXPECT_EQ((std::vector<RowId>{doc.table.IdOf(0), doc.table.IdOf(1), doc.table.IdOf(2)}),
            (std::vector<RowId>{id0, id2, id1}));
  EXPECT_EQ(doc.journal.CurrentHead()->kind, UndoKind::MoveUp);
  EXPECT_EQ(doc.journal.CurrentHead()->row, 1);
  EXPECT_GE(seen.Find("exchanged 2 1"), 0);
  EXPECT_TRUE(doc.modified);
  // Edges do nothing.
  MovePoiRow(doc, 0, -1);
  MovePoiRow(doc, 2, 1);
  // Moves past either end add no node, so the step still holds one.
  EXPECT_EQ(doc.journal.StepSize(doc.journal.current_index()), 1u);
}

}  // namespace
}  // namespace quill
