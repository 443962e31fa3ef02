/*
 * Exercises the cell editor on a two-row fixture document. Each test points doc.current_column at
 * a column, opens a row with BeginEdit or EditSelected, sets text or a drop-down item, and ends
 * with Commit, CommitAndMove or Abandon. QueuedPrompter hands out its queued answers to the
 * editor's questions and records each asked message id in prompter.asked, so tests clear that list
 * before checking it. Tab order, double-click rules, typing filters, layouts and default names are
 * free functions checked without an editor.
 */
#include "editing/cell_edit_session.h"

#include "core/string_ids.h"
#include "editing_fixture.h"

namespace quill::testing {
namespace {

class CellEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 0 has every field filled and row 1 leaves phone and comment empty; cells are in name,
    // longitude, latitude, phone, comment order.
    AddRows(doc, {{u"Casa", u"1.00000", u"2.00000", u"91", u"note"},
                  {u"Bar", u"3.00000", u"4.00000", u"", u""}});
  }
  // Opens the editor on a cell, types `text` and presses Enter.
  EditResult Type(int row, int column, std::u16string_view text) {
    // The editor opens on doc.current_column, so the column is set before BeginEdit.
    doc.current_column = column;
    EXPECT_TRUE(editor.BeginEdit(row));
    editor.SetText(text);
    return editor.Commit();
  }
  Document doc;
  QueuedPrompter prompter;
  FixedClock clock;
  // Declared after the three members it is built from, so C++ member order constructs them first.
  CellEditSession editor{doc, prompter, clock};
};

TEST_F(CellEditorTest, RefusedTextsShowTheirMessageAndKeepTheEditorOpen) {
  struct Case { DocumentKind kind; bool temporary_base; int column; std::u16string text; int message; };
  // Refused because of a latitude hemisphere letter in a longitude, a value out of range, a tab or
  // newline inside, a blank latitude while the base is temporary, a name of only ordinary and
  // ideographic spaces, a '>' in a phonebook name, a '|' in a name, or a letter in a phone.
  const Case cases[] = {
      {DocumentKind::Plain, false, kColLng, u"40 N", msg::kBadLongitude},
      {DocumentKind::Plain, false, kColLng, u"181", msg::kBadLongitude},
      {DocumentKind::Plain, false, kColLat, u"3 E", msg::kBadLatitude},
      {DocumentKind::Plain, false, kColLng, u"1\t5", msg::kBadLongitude},
      {DocumentKind::Plain, false, kColLat, u"4\n0", msg::kBadLatitude},
      {DocumentKind::Plain, true, kColLat, u"  ", msg::kBaseCoordinatesEmpty},
      {DocumentKind::Plain, false, kColName, u" \u3000", msg::kNameEmpty},
      {DocumentKind::Phonebook, false, kColName, u"a>b", msg::kNameBadCharacters},
      {DocumentKind::Plain, false, kColName, u"a|b", msg::kNameBadCharacters},
      {DocumentKind::Plain, false, kColPhone, u"+34 91x", msg::kBadPhone},
  };
  for (const Case& c : cases) {
    doc.kind = c.kind;
    doc.base_is_temporary = c.temporary_base;
    // Cleared for each case so the check below sees only this case's question.
    prompter.asked.clear();
    const std::vector<Cells> before = Rows(doc);
    EXPECT_EQ(Type(0, c.column, c.text), EditResult::Refused) << c.message;
    EXPECT_EQ(prompter.asked, std::vector<int>{c.message});
    // A refusal leaves the editor open with its text marked for select-all and no successful
    // commit.
    EXPECT_TRUE(editor.is_open());
    EXPECT_TRUE(editor.select_all_pending());
    EXPECT_FALSE(editor.commit_succeeded());
    EXPECT_EQ(Rows(doc), before);
    // Closes the still-open editor so the next case's BeginEdit starts fresh.
    editor.Abandon();
  }
  // No refused text left an undo step behind.
  EXPECT_FALSE(doc.journal.CanUndo());
}

TEST_F(CellEditorTest, AcceptedTextsAreStoredInTheirCellForm) {
  struct Case { DocumentKind kind; int row; int column; std::u16string text; std::u16string stored; };
  // "40 25 30 N" is 40 + 25/60 + 30/3600 = 40.425, and W makes 3 30 negative, -3.5; names are
  // trimmed, phones kept verbatim, and a Cameras name is always replaced by the fixed camera name.
  const Case cases[] = {
      {DocumentKind::Plain, 0, kColLat, u"40 25 30 N", u"40.42500"},
      {DocumentKind::Plain, 0, kColLng, u"  3 30 W ", u"-3.50000"},
      {DocumentKind::Plain, 0, kColLng, u"", u""},  // an ordinary row may lose a coordinate
      {DocumentKind::Plain, 0, kColPhone, u"+34 912233445 # 7", u"+34 912233445 # 7"},
      {DocumentKind::Plain, 0, kColName, u" Museo ", u"Museo"},
      {DocumentKind::Cameras, 1, kColName, u"anything", u"C\u00E1mara de Seguridad"},
  };
  for (const Case& c : cases) {
    doc.kind = c.kind;
    EXPECT_EQ(Type(c.row, c.column, c.text), EditResult::Closed) << c.column;
    EXPECT_EQ(GetPoiCell(doc, c.row, c.column), c.stored);
    EXPECT_FALSE(editor.is_open());
  }
  EXPECT_TRUE(prompter.asked.empty());
  EXPECT_EQ(doc.journal.current_index(), 5) << "one step per committed cell";
}

TEST_F(CellEditorTest, EachCommitIsOneStepAndEqualTextChangesNothing) {
  // Fills row 1's empty comment inside a single expected undo step.
  ExpectOneUndoStep(doc, [&] { EXPECT_EQ(Type(1, kColComment, u"new"), EditResult::Closed); });
  doc.modified = false;
  const int steps = doc.journal.current_index();
  // " new " trims to the stored "new", so no step is recorded and modified stays false.
  EXPECT_EQ(Type(1, kColComment, u" new "), EditResult::Closed);
  EXPECT_EQ(doc.journal.current_index(), steps);
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1}) << "the edited row is selected after";
}

TEST_F(CellEditorTest, DuplicateNameAsksAndCancelKeepsEditing) {
  doc.display.check_name = true;
  prompter.answers = {Answer::Cancel};
  // "Casa" is row 0's name, so the duplicate check asks and Cancel refuses the commit.
  EXPECT_EQ(Type(1, kColName, u"Casa"), EditResult::Refused);
  EXPECT_EQ(prompter.asked, std::vector<int>{msg::kNameExists});
  EXPECT_EQ(GetPoiCell(doc, 1, kColName), u"Bar");
  prompter.answers = {Answer::Ok};
  // OK stores the duplicate; Tab then does not move on.
  EXPECT_EQ(editor.CommitAndMove(false), EditResult::Closed);
  // The duplicate is stored once the queued OK answers the repeated question.
  EXPECT_EQ(GetPoiCell(doc, 1, kColName), u"Casa");
  EXPECT_FALSE(editor.is_open());
  // A name no other row has asks nothing.
  prompter.asked.clear();
  // "Bar2" matches no other name exactly, so no question is asked.
  EXPECT_EQ(Type(0, kColName, u"Bar2"), EditResult::Closed);
  EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(CellEditorTest, TabFollowsTheScreenOrderWithItsSkips) {
  struct Case { DocumentKind kind; bool lng_first; bool compact; std::vector<int> forward; };
  const Case cases[] = {
      {DocumentKind::Plain, false, false, {kColName, kColLat, kColLng, kColPhone, kColComment, kColName}},
      {DocumentKind::Plain, true, false, {kColName, kColLng, kColLat, kColPhone, kColComment, kColName}},
      {DocumentKind::Plain, true, true, {kColName, kColLng, kColLat, kColPhone, kColName}},
      {DocumentKind::Phonebook, false, false, {kColName, kColPhone, kColComment, kColName}},
  };
  for (const Case& c : cases) {
    doc.kind = c.kind;
    doc.display.lng_first = c.lng_first;
    doc.compact_records = c.compact;
    // Each adjacent pair is checked both ways: Tab from forward[i] reaches forward[i+1] and
    // Shift+Tab (true) comes back; the lists end on kColName to cover the wrap. lng_first swaps
    // the coordinates, compact records drop the comment, and a phonebook skips both coordinates.
    for (std::size_t i = 0; i + 1 < c.forward.size(); ++i) {
      EXPECT_EQ(NextEditColumn(doc, c.forward[i], false), c.forward[i + 1]);
      EXPECT_EQ(NextEditColumn(doc, c.forward[i + 1], true), c.forward[i]);
    }
  }
  // Through the editor: Tab commits and opens the next cell of the same row.
  doc = Document();
  AddRows(doc, {{u"A", u"1.00000", u"2.00000", u"", u"c"}});
  doc.current_column = kColComment;
  ASSERT_TRUE(editor.BeginEdit(0));
  // From the comment, Tab wraps to the same row's name and reports Moved instead of Closed.
  EXPECT_EQ(editor.CommitAndMove(false), EditResult::Moved);
  EXPECT_EQ(editor.column(), kColName);
  EXPECT_EQ(editor.CommitAndMove(true), EditResult::Moved);
  EXPECT_EQ(editor.column(), kColComment);
  // Shift+Tab commits this text into the comment before moving back to the phone.
  editor.SetText(u"x");
  EXPECT_EQ(editor.CommitAndMove(true), EditResult::Moved);
  EXPECT_EQ(editor.column(), kColPhone);
  EXPECT_EQ(GetPoiCell(doc, 0, kColComment), u"x");
}

TEST_F(CellEditorTest, DoubleClickOpensEveryCellButTheDistanceAndACompactComment) {
  struct Case { bool compact; int column; bool opens; };
  const Case cases[] = {
      {false, kColName, true},     {false, kColLat, true},      {false, kColComment, true},
      {false, kColDistance, false}, {true, kColComment, false}, {true, kColPhone, true},
  };
  // Only the distance column and, in compact records, the comment refuse a double click; the phone
  // still opens when compact.
  for (const Case& c : cases) {
    doc.compact_records = c.compact;
    EXPECT_EQ(CellOpensOnDoubleClick(doc, c.column), c.opens) << c.column << (c.compact ? " compact" : "");
  }
}

TEST_F(CellEditorTest, EditOpensTheFirstSelectedRowAndLeavesTheDistanceForTheName) {
  struct Case { std::initializer_list<int> selected; int current_column; bool opens; int row; int column; };
  // {1, 0} opens row 0, the topmost selected row rather than the first listed; a current distance
  // column becomes the name; an empty selection opens nothing and keeps kColLat.
  const Case cases[] = {
      {{1, 0}, kColPhone, true, 0, kColPhone},
      {{1}, kColDistance, true, 1, kColName},
      {{}, kColLat, false, -1, kColLat},
  };
  for (const Case& c : cases) {
    Select(doc, c.selected);
    doc.current_column = c.current_column;
    EXPECT_EQ(editor.EditSelected(), c.opens);
    EXPECT_EQ(editor.is_open(), c.opens);
    // The column the editor is on, or the one kept when nothing is selected.
    EXPECT_EQ(doc.current_column, c.column);
    // Nothing was opened, so there is no row to check or editor to close.
    if (!c.opens) continue;
    EXPECT_EQ(editor.row(), c.row);
    editor.Abandon();
  }
}

TEST_F(CellEditorTest, DropDownCellsOfferTheirItemsAndDefault) {
  doc.kind = DocumentKind::Cameras;
  // A Cameras phone cell is a drop-down; the stored "90" must match an item to be preselected.
  SetPoiCell(doc, 0, kColPhone, u"90");
  doc.current_column = kColPhone;
  ASSERT_TRUE(editor.BeginEdit(0));
  const EditorLayout& layout = editor.layout();
  ASSERT_EQ(layout.kind, EditorKind::DropDown);
  // Fourteen items from "0" to "140"; the layout's default item is "60" whatever the cell holds.
  ASSERT_EQ(layout.items.size(), 14u);
  EXPECT_EQ(layout.items.front(), u"0");
  EXPECT_EQ(layout.items.back(), u"140");
  EXPECT_EQ(layout.items[layout.default_item], u"60");
  EXPECT_EQ(layout.items[editor.selected_item()], u"90");
  // Item 2 is "30", which the commit stores.
  editor.SelectItem(2);
  EXPECT_EQ(editor.Commit(), EditResult::Closed);
  EXPECT_EQ(GetPoiCell(doc, 0, kColPhone), u"30");

  const std::vector<std::u16string> icons = EditorLayoutFor(DocumentKind::Phonebook, kColComment).items;
  // Matching is by prefix without case; empty or unmatched text yields index 0 here.
  EXPECT_EQ(MatchDropDownItem(icons, u"tel", 0), 1) << "prefix, ignoring case";
  EXPECT_EQ(MatchDropDownItem(icons, u"casa", 0), 3);
  EXPECT_EQ(MatchDropDownItem(icons, u"", 0), 0);
  EXPECT_EQ(MatchDropDownItem(icons, u"Oficina", 0), 0);
  EXPECT_EQ(EditorLayoutFor(DocumentKind::Plain, kColPhone).limit, 18u);
  EXPECT_EQ(EditorLayoutFor(DocumentKind::Cameras, kColComment).items[0], u"Fijo");
}

TEST(CellEditorRulesTest, TypingFilterPerColumn) {
  struct Case { int column; const char16_t* passes; const char16_t* blocked; };
  // Longitude takes E and W but not N or S, latitude the reverse; backspace and the control codes
  // of Ctrl+C, V, X and Z pass; names block only '>' and '|'; comments block nothing.
  const Case cases[] = {
      {kColName, u"aZ 9<#\u00E9", u">|"},
      {kColLng, u"0123456789 \"'+-.\u00B0eEwW\b\x03\x16\x18\x1A", u"nNsSx,;\u00B4"},
      {kColLat, u"09sSnN\u00B0", u"eEwWa"},
      {kColPhone, u"0123456789 #*+-\b\x16", u"()xe.,"},
      {kColComment, u"><|xyz\u00B0", u""},
  };
  for (const Case& c : cases) {
    for (const char16_t* p = c.passes; *p; ++p) EXPECT_TRUE(TypingFilterPasses(c.column, *p)) << c.column << " " << int(*p);
    for (const char16_t* p = c.blocked; *p; ++p) EXPECT_FALSE(TypingFilterPasses(c.column, *p)) << c.column << " " << int(*p);
  }
}

TEST(CellEditorRulesTest, DefaultNamesFromTheLocalTime) {
  // Twelve-hour time: hour 0 shows as AM 12 and hour 12 as PM 12, month and day have no leading
  // zero, minutes and seconds two digits; Cameras rows always get the fixed name.
  EXPECT_EQ(DefaultRowName(DocumentKind::Plain, {2026, 12, 31, 0, 7, 5}), u"Nuevo POI 12/31 AM 12:07:05");
  EXPECT_EQ(DefaultRowName(DocumentKind::Phonebook, {2026, 1, 2, 12, 30, 0}), u"Nueva Entrada 1/2 PM 12:30:00");
  EXPECT_EQ(DefaultRowName(DocumentKind::Cameras, {2026, 1, 2, 23, 0, 0}), u"C\u00E1mara de Seguridad");
  EXPECT_EQ(EditorStatusPrompt(DocumentKind::Plain, kColLat),
            u"Escribe la latitud del POI (Tab/Shift+Tab: Mover a la pr\u00F3ximo/anterior columna)");
}

}  // namespace
}  // namespace quill::testing
