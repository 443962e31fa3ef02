/*
 * Checks base-point handling end to end: inserting a personal-list entry as a temporary base row
 * when a document opens, choosing a base row from the selection, and toggling the distance column
 * and its units, including how each lands in the undo journal. It also covers reading and parsing
 * the "[Base Points]" profile list, and the state of the personal-list dialog: buttons, moves,
 * deletes, exports and what closing writes back. The fixture loads rows while the journal is
 * replaying so that loading records nothing. kList is shared across most tests, and its gaps and
 * marked entries drive the expected numbers.
 */
#include "editing/base_points.h"

#include <gtest/gtest.h>

#include "core/distances.h"
#include "core/row_operations.h"
#include "core/undo_redo.h"

namespace quill {
namespace {

// One row as typed text: name, longitude and latitude.
struct Point {
  const char16_t* name;
  const char16_t* lng;
  const char16_t* lat;
};

// A document read from a file: rows written without recording, distance column on.
class BasePointsTest : public ::testing::Test {
 protected:
  // Rows are written while the journal is Replaying, so loading leaves nothing to undo, just like
  // opening a file. Switching back to NewStep afterwards makes later edits record normally. The
  // distance column is always turned on, because base-row insertion depends on it.
  void Load(std::initializer_list<Point> points, DocumentKind kind = DocumentKind::Plain) {
    ResetDocument(doc_);
    doc_.kind = kind;
    doc_.display.show_distance = true;
    doc_.journal.SetState(JournalState::Replaying);
    for (const Point& p : points) {
      int row = InsertPoiRow(doc_, kAppendRow, p.name, false);
      SetCoordinateCell(doc_, kColLng, p.lng, row, true);
      SetCoordinateCell(doc_, kColLat, p.lat, row, true);
    }
    doc_.journal.SetState(JournalState::NewStep);
  }
  // A, B and C read from a file, with "Oficina" of the personal list inserted as row 0.
  void LoadThreeUnderOficina();
  // Name and Shown read the displayed cell text, not the stored numbers.
  std::u16string Name(int row) const { return doc_.table.GetCell(row, kColName); }
  std::u16string Shown(int row) const { return doc_.table.GetCell(row, kColDistance); }
  // Clears every selection first, so exactly one row is selected.
  void SelectOnly(int row) {
    doc_.table.SelectAll(false);
    doc_.table.SetSelected(row, true);
  }

  Document doc_;
};

// Insert List 3 names the chosen entry. Entry 1 has a phone and a comment, while entry 2 leaves
// both empty. Entry 3 begins with ">", which marks it, and entry 4 is absent. Entry 5 therefore
// lies past the gap and is never read.
const char kList[] =
    "[Base Points]\n"
    "Insert List=3\n"
    "BP List 1=Casa>-3.70000>40.40000>911>Mi casa\n"
    "BP List 2=Oficina>-3.60000>40.50000>>\n"
    "BP List 3=>Viejo>-3.00000>40.00000>>\n"
    "BP List 5=Lejos>2.00000>41.00000>>\n";

// Afterwards the rows are Oficina, A, B, C, with Oficina as the temporary base at row 0.
void BasePointsTest::LoadThreeUnderOficina() {
  Load({{u"A", u"-3.7", u"40.5"}, {u"B", u"-3.8", u"40.5"}, {u"C", u"-3.9", u"40.5"}});
  Profile profile = Profile::FromText(kList);
  Settings settings = LoadSettings(profile);
  settings.set_option(kAutoBp, true);
  InsertAutoBasePoint(doc_, settings, profile, false);
  ASSERT_EQ(Name(0), u"Oficina");
}

// Insert List 3 points at a marked entry, so the next usable entry below it (2, Oficina) is used.
// That number is written back to both settings and profile. The new row is a temporary base marked
// BaseRowMark. The document stays unmodified and has no undo step, because the insertion is part
// of opening.
TEST_F(BasePointsTest, AutoInsertTakesTheNearestUsableEntryBelowTheChosenOne) {
  Load({{u"A", u"-3.7", u"40.5"}, {u"B", u"-3.8", u"40.5"}});
  Profile profile = Profile::FromText(kList);
  Settings settings = LoadSettings(profile);
  settings.set_option(kAutoBp, true);
  InsertAutoBasePoint(doc_, settings, profile, false);

  ASSERT_EQ(doc_.table.RowCount(), 3);
  EXPECT_EQ(Name(0), u"Oficina");  // 3 begins with ">", so 2
  EXPECT_TRUE(doc_.base_is_temporary);
  EXPECT_EQ(doc_.base_row, 0);
  EXPECT_EQ(doc_.table.Distance(0), BaseRowMark);
  EXPECT_FALSE(doc_.modified);
  EXPECT_EQ(settings.insert_list, 2);
  EXPECT_EQ(profile.Find(u"Base Points", u"Insert List"), u"2");
  EXPECT_FALSE(doc_.journal.CanUndo());  // part of the open, not an edit
}

// Three documents are checked. A cameras document takes only the entry's coordinates. A document
// from the device that already has a base row gets no insertion. With kAutoBp off nothing is
// inserted, a stale temporary flag is cleared, and row 0 becomes the base.
TEST_F(BasePointsTest, AutoInsertRulesByDocument) {
  Profile profile = Profile::FromText(kList);
  Settings settings = LoadSettings(profile);
  settings.insert_list = 1;
  settings.set_option(kAutoBp, true);

  Load({{u"Radar", u"1", u"2"}}, DocumentKind::Cameras);
  InsertAutoBasePoint(doc_, settings, profile, false);
  ASSERT_EQ(doc_.table.RowCount(), 2);
  EXPECT_EQ(Name(0), u"Casa");
  EXPECT_TRUE(doc_.table.CellEmpty(0, kColPhone));  // cameras take the coordinates only
  EXPECT_TRUE(doc_.table.CellEmpty(0, kColComment));
  // Entry 1 is usable, so no substitute number is written back and the profile stays unchanged.
  EXPECT_FALSE(profile.changed());  // the entry used was the chosen one

  Load({{u"Ana", u"1", u"2"}, {u"Luis", u"1", u"3"}}, DocumentKind::Plain);
  doc_.base_row = 1;
  InsertAutoBasePoint(doc_, settings, profile, /*from_device=*/true);
  EXPECT_EQ(doc_.table.RowCount(), 2);
  EXPECT_EQ(doc_.base_row, 1);

  settings.set_option(kAutoBp, false);
  Load({{u"Ana", u"1", u"2"}, {u"Luis", u"1", u"3"}});
  doc_.base_is_temporary = true;
  InsertAutoBasePoint(doc_, settings, profile, false);
  EXPECT_EQ(doc_.table.RowCount(), 2);
  EXPECT_FALSE(doc_.base_is_temporary);
  EXPECT_EQ(doc_.base_row, 0);
}

// B sits at row 2 of four rows. Choosing it removes the temporary Oficina row, so B becomes row 1
// and the row count drops to 3. A single undo brings back both the inserted row and its base
// status.
TEST_F(BasePointsTest, ChoosingARowDropsTheInsertedBaseRowAndUndoBringsItBack) {
  LoadThreeUnderOficina();

  SelectOnly(2);  // "B"
  ChooseBasePoint(doc_);
  EXPECT_EQ(doc_.table.RowCount(), 3);
  EXPECT_FALSE(doc_.base_is_temporary);
  EXPECT_EQ(doc_.base_row, 1);
  EXPECT_EQ(Name(1), u"B");
  EXPECT_EQ(doc_.table.Distance(1), BaseRowMark);
  EXPECT_FALSE(doc_.modified);

  UndoCommand(doc_);
  ASSERT_EQ(doc_.table.RowCount(), 4);
  EXPECT_EQ(Name(0), u"Oficina");
  EXPECT_TRUE(doc_.base_is_temporary);
  EXPECT_EQ(doc_.base_row, 0);
  EXPECT_EQ(doc_.table.Distance(0), BaseRowMark);
}

// Turning the column on is one ToggleDistance node with row -1 and sets base_row to 0. Turning it
// off sets base_row to -1, and undo restores the chosen base row 1.
TEST_F(BasePointsTest, ToggleDistanceColumnIsOneUndoStep) {
  Load({{u"A", u"-3.7", u"40.5"}, {u"B", u"-3.8", u"40.5"}});
  doc_.display.show_distance = false;
  ToggleDistanceColumn(doc_);
  EXPECT_TRUE(doc_.display.show_distance);
  EXPECT_EQ(doc_.base_row, 0);
  const UndoNode* node = doc_.journal.CurrentHead();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, UndoKind::ToggleDistance);
  EXPECT_EQ(node->row, -1);
  EXPECT_EQ(node->modified_or_new_base, 0);

  SelectOnly(1);
  ChooseBasePoint(doc_);
  ToggleDistanceColumn(doc_);
  EXPECT_FALSE(doc_.display.show_distance);
  EXPECT_EQ(doc_.base_row, -1);
  UndoCommand(doc_);
  EXPECT_TRUE(doc_.display.show_distance);
  EXPECT_EQ(doc_.base_row, 1);
}

// Hiding the column drops the inserted base row; earlier steps must still find their rows.
TEST_F(BasePointsTest, HidingTheColumnKeepsEarlierUndoStepsOnTheirRows) {
  // The rename of B to B2 is recorded while Oficina still occupies row 0, so it refers to row 2.
  // Hiding the column removes Oficina. Undoing must put Oficina back first, so the rename's undo
  // finds B at row 2 again.
  LoadThreeUnderOficina();
  doc_.journal.SetState(JournalState::NewStep);
  SetPoiCell(doc_, 2, kColName, u"B2");
  ToggleDistanceColumn(doc_);
  ASSERT_EQ(doc_.table.RowCount(), 3);
  ASSERT_FALSE(doc_.base_is_temporary);

  UndoCommand(doc_);
  EXPECT_TRUE(doc_.display.show_distance);
  ASSERT_EQ(doc_.table.RowCount(), 4);
  EXPECT_EQ(Name(0), u"Oficina");
  EXPECT_TRUE(doc_.base_is_temporary);
  EXPECT_EQ(doc_.base_row, 0);
  EXPECT_EQ(doc_.table.Distance(0), BaseRowMark);
  UndoCommand(doc_);
  EXPECT_EQ((std::vector<std::u16string>{Name(0), Name(1), Name(2), Name(3)}),
            (std::vector<std::u16string>{u"Oficina", u"A", u"B", u"C"}));

  // Redoing both steps must again drop Oficina and leave B2 between A and C.
  RedoCommand(doc_);
  RedoCommand(doc_);
  EXPECT_FALSE(doc_.display.show_distance);
  EXPECT_FALSE(doc_.base_is_temporary);
  EXPECT_EQ((std::vector<std::u16string>{Name(0), Name(1), Name(2)}),
            (std::vector<std::u16string>{u"A", u"B2", u"C"}));
}

TEST_F(BasePointsTest, AdjacentAndBaseModes) {
  Load({{u"A", u"0", u"0"}, {u"B", u"0", u"1"}, {u"C", u"0", u"1"}});
  ShowBaseDistances(doc_);
  SetBaseRow(doc_, 0, false);
  EXPECT_EQ(Shown(2), u"111.3  km");
  ShowAdjacentDistances(doc_);
  EXPECT_EQ(Shown(0), u"");           // row 0 has no row above
  EXPECT_EQ(Shown(1), u"111.3  km");
  EXPECT_EQ(Shown(2), u"0    m");     // same place as the row above
  ToggleDistanceUnit(doc_);
  EXPECT_EQ(Shown(1), u"69.2  mi");
  EXPECT_EQ(Shown(2), u"0    pi");
}

// The marked entry 3 is skipped, and the missing entry 4 ends reading, so only entries 1 and 2
// come back, with their numbers.
TEST(BasePointListTest, ReadingSkipsMarkedEntriesAndStopsAtTheFirstGap) {
  Profile p = Profile::FromText(kList);
  std::vector<int> numbers;
  std::vector<BasePointEntry> list = ReadBasePointList(p, &numbers);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (BasePointEntry{u"Casa", u"-3.70000", u"40.40000", u"911", u"Mi casa"}));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));

  std::string many = "[Base Points]\n";
  // All 101 entries are contiguous, yet only the first 100 are read.
  for (int i = 1; i <= 101; ++i) many += "BP List " + std::to_string(i) + "=P" + std::to_string(i) + ">1>2>>\n";
  EXPECT_EQ(ReadBasePointList(Profile::FromText(many)).size(), 100u);

  // Fields split on ">" into five parts, and the last part keeps any further ">". Missing trailing
  // fields come back empty.
  EXPECT_EQ(ParseBasePointEntry(u"N>1>2>3>a>b"), (BasePointEntry{u"N", u"1", u"2", u"3", u"a>b"}));
  EXPECT_EQ(ParseBasePointEntry(u"N>1"), (BasePointEntry{u"N", u"1", u"", u"", u""}));
}

class MyBasePointsDialogTest : public BasePointsTest {};

// Insert list 3 is a skipped entry, so the dialog treats entry number 2 (index 1) as chosen and
// selects it initially.
TEST_F(MyBasePointsDialogTest, ButtonsFollowSelectionAndList) {
  Load({{u"A", u"1", u"2"}});
  Profile p = Profile::FromText(kList);
  MyBasePointsDialogState d(p, 3);  // entry number 3 is skipped: the chosen one is number 2
  EXPECT_EQ(d.EntryCount(), 2);
  EXPECT_EQ(d.chosen(), 1);
  EXPECT_EQ(d.selection(), std::vector<int>{1});

  struct Case {
    const char* what;
    std::vector<int> selection;
    bool table_selection;
    bool fix, up, down, add, del;
  } cases[] = {
      {"last entry", {1}, false, true, true, false, false, true},
      {"first entry", {0}, true, true, false, true, true, true},
      {"two entries", {0, 1}, true, false, false, false, true, true},
      {"nothing", {}, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    d.Select(c.selection);
    doc_.table.SelectAll(c.table_selection);
    EXPECT_EQ(d.CanFix(), c.fix) << c.what;
    EXPECT_EQ(d.CanMoveUp(), c.up) << c.what;
    EXPECT_EQ(d.CanMoveDown(), c.down) << c.what;
    EXPECT_EQ(d.CanAdd(doc_), c.add) << c.what;
    EXPECT_EQ(d.CanDelete(), c.del) << c.what;
  }
  EXPECT_TRUE(d.CanDeleteAll());
  EXPECT_TRUE(d.CanExportAll());
  EXPECT_FALSE(d.CanAccept());  // nothing changed yet

  d.Select({1});
  // Moving the chosen entry up carries the chosen index with it, from 1 to 0. A change has now
  // been made, so Accept turns on.
  d.MoveUp();  // the chosen entry follows its row
  EXPECT_EQ(d.chosen(), 0);
  EXPECT_EQ(d.entries()[0].name, u"Oficina");
  EXPECT_TRUE(d.CanAccept());

  // Export appends both entries as table rows in one undo step and can be used only once per
  // dialog. After DeleteAll, with no entries, both Delete All and Export stay off.
  d.ExportAll(doc_);
  EXPECT_FALSE(d.CanExportAll());  // once per dialog
  EXPECT_EQ(doc_.table.RowCount(), 3);
  EXPECT_TRUE(doc_.modified);
  UndoCommand(doc_);  // both rows in one step
  EXPECT_EQ(doc_.table.RowCount(), 1);

  d.DeleteAll();
  EXPECT_FALSE(d.CanDeleteAll());
  EXPECT_FALSE(d.CanExportAll());
  EXPECT_EQ(d.chosen(), 0);
}

// Casa replaces the existing entry of the same name in place. Its coordinates are written with
// five decimals, and the camera row's phone and comment are combined into the comment "Velocidad
// 50, Fijo". Sin Lat has no latitude and is left out, and Nueva is appended at index 2.
TEST_F(MyBasePointsDialogTest, AddOverwritesTheSameNameAndNeedsBothCoordinates) {
  Load({{u"Casa", u"-1", u"39"}, {u"Sin Lat", u"1", u""}, {u"Nueva", u"2", u"3"}}, DocumentKind::Cameras);
  doc_.table.SetCell(0, kColPhone, u"50");
  doc_.table.SetCell(0, kColComment, u"Fijo");
  MyBasePointsDialogState d(Profile::FromText(kList), 1);
  doc_.table.SelectAll(true);
  d.Add(doc_);
  ASSERT_EQ(d.EntryCount(), 3);
  EXPECT_EQ(d.entries()[0], (BasePointEntry{u"Casa", u"-1.00000", u"39.00000", u"", u"Velocidad 50, Fijo"}));
  EXPECT_EQ(d.entries()[2].name, u"Nueva");
  EXPECT_EQ(d.selection(), std::vector<int>{0});  // the first added entry
}

// C starts at index 2. Deleting indexes 0 and 3 shifts C to 1, and the selection falls to index 0.
// Deleting C itself moves the chosen index to 0.
TEST_F(MyBasePointsDialogTest, DeleteKeepsTheChosenEntry) {
  Profile p = Profile::FromText(
      "[Base Points]\nBP List 1=A>1>1>>\nBP List 2=B>1>1>>\nBP List 3=C>1>1>>\nBP List 4=D>1>1>>\n");
  MyBasePointsDialogState d(p, 3);  // C
  d.Select({0, 3});
  d.Delete();
  EXPECT_EQ(d.chosen(), 1);  // still C
  EXPECT_EQ(d.entries()[d.chosen()].name, u"C");
  EXPECT_EQ(d.selection(), std::vector<int>{0});
  d.Select({1});
  d.Delete();
  EXPECT_EQ(d.chosen(), 0);  // C went
  EXPECT_EQ(d.selection(), std::vector<int>{0});
}

// Cancel stores only the new size, leaving the list and Insert List as read. Accept renumbers the
// list from 1, dropping the marked entry and the unreachable BP List 5. Insert List follows Casa
// to its new number 2, and other sections are untouched. Fix on an unchanged list stores the fixed
// entry's own number and leaves even the marked entry in place.
TEST_F(MyBasePointsDialogTest, ClosingWritesTheListOnlyAfterFixOrAccept) {
  const std::string text = std::string(kList) + "Width=500\nHeight=400\n[Other]\nk=v\n";
  Settings settings;

  {  // Cancel: only the size
    Profile p = Profile::FromText(text);
    MyBasePointsDialogState d(p, 3);
    d.DeleteAll();
    EXPECT_EQ(d.Close(MyBasePointsDialogState::CloseBy::Cancel, p, settings, {600, 450}), MyBasePointsDialogState::Result::Closed);
    EXPECT_EQ(ReadBasePointList(p).size(), 2u);
    EXPECT_EQ(p.Find(u"Base Points", u"Width"), u"600");
    EXPECT_EQ(p.Find(u"Base Points", u"Insert List"), u"3");
  }
  {  // Accept after a move: written from 1, the marked entry and the gap gone
    Profile p = Profile::FromText(text);
    MyBasePointsDialogState d(p, 1);
    d.Select({0});
    d.MoveDown();
    d.Close(MyBasePointsDialogState::CloseBy::Accept, p, settings, {500, 400});
    std::vector<int> numbers;
    std::vector<BasePointEntry> list = ReadBasePointList(p, &numbers);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, u"Oficina");
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.Find(u"Base Points", u"BP List 5"), std::nullopt);
    EXPECT_EQ(p.Find(u"Base Points", u"Insert List"), u"2");  // Casa moved to 2
    EXPECT_EQ(settings.insert_list, 2);
    EXPECT_EQ(p.Find(u"Other", u"k"), u"v");
  }
  {  // Fix on an unchanged list: the entry's own number, the list untouched
    Load({{u"A", u"1", u"2"}});
    Profile p = Profile::FromText(text);
    MyBasePointsDialogState d(p, 1);
    d.Select({1});
    d.Fix(doc_);
    EXPECT_EQ(d.Close(MyBasePointsDialogState::CloseBy::Fix, p, settings, {500, 400}), MyBasePointsDialogState::Result::Fixed);
    EXPECT_EQ(p.Find(u"Base Points", u"Insert List"), u"2");
    EXPECT_EQ(p.Find(u"Base Points", u"BP List 3"), u">Viejo>-3.00000>40.00000>>");
    // The fixed entry becomes row 0, a temporary base, and the only selected row.
    UseRowZeroAsBasePoint(doc_);
    EXPECT_EQ(Name(0), u"Oficina");
    EXPECT_TRUE(doc_.base_is_temporary);
    EXPECT_EQ(doc_.base_row, 0);
    EXPECT_EQ(doc_.table.SelectedRows(), std::vector<int>{0});

    // Fixing again overwrites the inserted row instead of adding one.
    MyBasePointsDialogState again(p, 2);
    again.Select({0});
    again.Fix(doc_);
    EXPECT_EQ(doc_.table.RowCount(), 2);
    EXPECT_EQ(Name(0), u"Casa");
    EXPECT_EQ(doc_.table.GetCell(0, kColPhone), u"911");
  }
}

}  // namespace
}  // namespace quill
