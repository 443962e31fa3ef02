/*
 * Tests finding and replacing text in rows: which row FindNext selects and when it wraps, case
 * folding beyond ASCII, how the find commands leave the selection, and how ReplaceInRows applies
 * each column's own rules, so that a refused replacement leaves its cell as it was. The Search
 * helper builds the settings, and tests that need every match set all_matches afterwards.
 * ReplaceCommand is checked for a single undo step and for unique names when check_name is on.
 */
#include "editing/find_replace.h"

#include <gtest/gtest.h>

#include "core/distances.h"
#include "editing_fixture.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::Column;
using testing::ExpectOneUndoStep;
using testing::Rows;
using testing::Select;

SearchSettings Search(std::u16string find, std::u16string replace = {}, bool match_case = false,
                      bool name_only = false) {
  // The last member is always left false here; only find, replace, match case and name-only vary.
  return {std::move(find), std::move(replace), match_case, name_only, false};
}

TEST(FindNext, WhichRowIsFound) {
  Document doc;
  AddRows(doc, {{u"Casa azul", u"", u"", u"", u""},
                {u"Bar", u"", u"", u"", u"casa vieja"},
                {u"Museo", u"", u"", u"", u""},
                {u"CASA", u"", u"", u"", u""}});
  struct Case {
    const char* what;
    SearchSettings s;
    int start;
    int found;
  };
  // The start row is searched first, and the search wraps past the last row. A start beyond the
  // last row finds nothing, and an empty search text matches no row.
  const Case cases[] = {
      {"first from the start", Search(u"casa"), 0, 0},
      {"in the comment", Search(u"casa"), 1, 1},
      {"name column only skips comments", Search(u"casa", u"", false, true), 1, 3},
      {"wraps from the last row", Search(u"azul"), 3, 0},
      {"only the start row matches: found again", Search(u"museo"), 2, 2},
      {"match case", Search(u"CASA", u"", true), 0, 3},
      {"Unicode case", Search(u"ÁRBOL"), 0, -1},
      {"none", Search(u"zzz"), 0, -1},
      {"empty text matches nothing", Search(u""), 0, -1},
      {"start past the end", Search(u"casa"), 4, -1},
  };
  for (const Case& c : cases) {
    // Row 2 is selected before each case, so the checks below show that FindNext replaces the
    // selection with the found row, or clears it when nothing is found.
    Select(doc, {2});
    EXPECT_EQ(FindNext(doc, c.s, c.start, false), c.found) << c.what;
    EXPECT_EQ(doc.table.SelectedRows(), c.found >= 0 ? std::vector<int>{c.found} : std::vector<int>{}) << c.what;
  }
  SearchSettings all = Search(u"casa");
  // With the last argument true, every match from the start row to the end is selected without
  // wrapping, so row 0 stays unselected.
  EXPECT_EQ(FindNext(doc, all, 1, true), 0);
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{1, 3})) << "select all goes to the end without wrapping";
}

TEST(FindNext, FoldsCaseBeyondAscii) {
  Document doc;
  AddRows(doc, {{u"Ñandú", u"", u"", u"", u""}, {u"Ωμέγα", u"", u"", u"", u""}});
  // Searching from row 1 wraps to row 0, where the upper-case ÑANDÚ matches Ñandú; with match case
  // on, the lower-case search misses.
  EXPECT_EQ(FindNext(doc, Search(u"ÑANDÚ"), 1, false), 0);
  EXPECT_EQ(FindNext(doc, Search(u"ωΜ"), 0, false), 1);
  EXPECT_EQ(FindNext(doc, Search(u"ñandú", u"", true), 0, false), -1);
}

TEST(FindCommands, FindAllThenFindNextContinuesAfterFirst) {
  Document doc;
  AddRows(doc, {{u"a1"}, {u"b"}, {u"a2"}, {u"a3"}});
  SearchSettings s = Search(u"a");
  s.all_matches = true;
  FindCommand(doc, s);
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{0, 2, 3}));
  FindNextCommand(doc, s);
  // After the find-all selects rows 0, 2 and 3, find-next moves to the match after the first
  // selected row and selects only row 2.
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{2});
}

// One cell of each column, and whether the replacement lands.
TEST(ReplaceInRows, EachColumnsRule) {
  struct Case {
    const char* what;
    DocumentKind kind;
    bool dms;
    int column;
    std::u16string before, find, replace, after;
  };
  const std::u16string long_a(200, u'a');
  // Refused replacements leave the cell as it was: a name that would be empty or contain a bar, a
  // > or more than 255 characters, a coordinate that is no longer a number or is out of range, a
  // phone made only of letters, or a camera speed that is not digits. A phone may be emptied on
  // purpose.
  const Case cases[] = {
      {"name", DocumentKind::Plain, false, kColName, u"Casa", u"sa", u"rro", u"Carro"},
      {"name cleaned", DocumentKind::Plain, false, kColName, u"Casa", u"C", u"  ", u"asa"},
      {"name would be empty", DocumentKind::Plain, false, kColName, u"Casa", u"casa", u"", u"Casa"},
      {"name with a bar", DocumentKind::Plain, false, kColName, u"Casa", u"s", u"|", u"Casa"},
      {"name with >", DocumentKind::Plain, false, kColName, u"Casa", u"s", u">", u"Casa"},
      {"past 255 characters", DocumentKind::Plain, false, kColName, long_a, u"a", u"aa", long_a},
      {"latitude moved", DocumentKind::Plain, false, kColLat, u"40.41670", u"40.", u"41.", u"41.41670"},
      {"latitude not a number", DocumentKind::Plain, false, kColLat, u"40.41670", u".", u"x", u"40.41670"},
      {"latitude out of range", DocumentKind::Plain, false, kColLat, u"40.41670", u"40", u"95", u"40.41670"},
      {"longitude in dms", DocumentKind::Plain, true, kColLng, u"40.00000", u"40°", u"41°", u"41° 00' 00.00\""},
      {"dms refused", DocumentKind::Plain, true, kColLng, u"40.00000", u"40°", u"x", u"40° 00' 00.00\""},
      {"phone", DocumentKind::Plain, false, kColPhone, u"600 111", u"111", u"222", u"600 222"},
      {"phone of letters only", DocumentKind::Plain, false, kColPhone, u"600", u"600", u"abc", u"600"},
      {"phone emptied on purpose", DocumentKind::Plain, false, kColPhone, u"600", u"600", u"", u""},
      {"comment", DocumentKind::Plain, false, kColComment, u"nota", u"o", u"0", u"n0ta"},
      {"camera speed refused", DocumentKind::Cameras, false, kColPhone, u"60", u"60", u"x", u"60"},
      {"camera speed", DocumentKind::Cameras, false, kColPhone, u"60", u"6", u"8", u"80"},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.kind = c.kind;
    Cells row{u"Fila", u"1.00000", u"1.00000", u"", u""};
    row[c.column] = c.before;
    AddRows(doc, {row});
    if (c.dms) ToggleDmsFormat(doc);
    // The cell is read after the DMS toggle, so the comparison uses the text as displayed, where
    // the replacement is made.
    const std::u16string before = GetPoiCell(doc, 0, c.column);
    // Only row 0 is processed; the return value must be true exactly when the cell changed, and
    // modified must follow it.
    const bool changed = ReplaceInRows(doc, Search(c.find, c.replace), 0, false);
    EXPECT_EQ(GetPoiCell(doc, 0, c.column), c.after) << c.what;
    EXPECT_EQ(changed, c.after != before) << c.what;
    EXPECT_EQ(doc.modified, changed) << c.what;
  }
}

TEST(ReplaceInRows, RefusedNameLeavesOtherColumnsReplaced) {
  Document doc;
  AddRows(doc, {{u"x", u"", u"", u"", u"x y"}});
  // The name would become empty and is refused, while the comment still changes from "x y" to "y",
  // so the row counts as changed.
  EXPECT_TRUE(ReplaceInRows(doc, Search(u"x", u""), 0, false));
  EXPECT_EQ(Rows(doc)[0], (Cells{u"x", u"", u"", u"", u"y"}));
}

TEST(ReplaceInRows, CheckNameKeepsNamesUnique) {
  Document doc;
  doc.display.check_name = true;
  AddRows(doc, {{u"Bar 1"}, {u"Bar 2"}, {u"Bar 3"}, {u"Café 1"}});
  SearchSettings s = Search(u"1", u"2");
  s.all_matches = true;
  // Only Bar 1 and Café 1 contain a 1: Bar 1 would become the existing Bar 2 and is refused, so
  // Café 2 is the only change and becomes the selection.
  ExpectOneUndoStep(doc, [&] { ReplaceCommand(doc, s, nullptr); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Bar 1", u"Bar 2", u"Bar 3", u"Café 2"}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{3});
  // A name freed by this command can be taken later in it.
  s = Search(u"Bar ", u"Pub ");
  s.all_matches = true;
  ReplaceCommand(doc, s, nullptr);
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Pub 1", u"Pub 2", u"Pub 3", u"Café 2"}));
}

TEST(ReplaceNext, ChangesOnlyTheFoundRowThenMovesOn) {
  Document doc;
  doc.display.check_name = true;
  AddRows(doc, {{u"Bar"}, {u"Otro bar"}, {u"Pub"}, {u"Bar sur"}});
  const SearchSettings s = Search(u"bar", u"Pub");
  // Row 0 cannot change (Pub exists): nothing changes there and the next match is selected.
  Select(doc, {0});
  const int index = doc.journal.current_index();
  // A refused replacement records no journal step but still moves the selection to the next match.
  ReplaceNextCommand(doc, s);
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Bar", u"Otro bar", u"Pub", u"Bar sur"}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(doc.journal.current_index(), index);
  ReplaceNextCommand(doc, s);
  // The search ignores case, so bar in row 1 is found and replaced by Pub as typed. The selection
  // then skips the Pub row and lands on row 3.
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Bar", u"Otro Pub", u"Pub", u"Bar sur"}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{3});
  EXPECT_EQ(doc.journal.current_index(), index + 1);
}

}  // namespace
}  // namespace quill
