/*
 * Tests MapHost, which takes text messages from the map page through Receive, parses them with
 * ParseMapMessage, turns them into table edits on a Document, and sends table changes back to the
 * page as scripts through a MapPanelView. A page must first be announced with PageLoaded and its
 * marker rows, then the ready word "Quillmap" makes the host ready; action messages before that
 * are dropped. While a BusyScope or a modal box is open, messages are held, and Tick later applies
 * them in order together with pending table changes. FakePanel stands in for the view and records
 * every call.
 */
#include "online/map_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/busy.h"
#include "core/edit_step.h"
#include "core/text.h"
#include "core/undo_redo.h"
#include "editing/editing_fixture.h"
#include "online/map_page.h"
#include "online/map_page_message.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::Rows;

// fields counts what follows the code: an add is "<", tab, code 0, tab and five row values, giving
// code 0 and 5 fields, and an update appends three new values, giving 8. An edit request (code 5)
// passes only with a single-digit column 4; 5 and 12 are rejected.
TEST(MapMessageTest, OnlyWellFormedMessagesPass) {
  struct Case {
    const char* what;
    std::string text;
    bool passes;
    int code = 0;
    std::size_t fields = 0;
  };
  const std::string row = "A\t1.00000\t2.00000\t+34\tnote";
  const Case cases[] = {
      {"ready word", "Quillmap", true},
      {"failure word", "Terminate Google Maps", true},
      {"ready word in other case", "quillmap", false},
      {"add", "<\t0\t" + row, true, 0, 5},
      {"insert with empty coordinates", "<\t1\tA\t\t\t\t", true, 1, 5},
      {"update", "<\t2\t" + row + "\t3.00000\t-4.00000\tnew", true, 2, 8},
      {"bulk update", "<\t2", true, 2, 0},
      {"select", "<\t3\t" + row, true, 3, 5},
      {"deselect", "<\t3", true, 3, 0},
      {"delete", "<\t4\t" + row, true, 4, 5},
      {"edit the comment", "<\t5\t" + row + "\t4", true, 5, 6},
      {"edit the distance column", "<\t5\t" + row + "\t5", false},
      {"edit with two digits", "<\t5\t" + row + "\t12", false},
      {"unknown code", "<\t6\t" + row, false},
      {"no tab after the code", "<\t0" + row, false},
      {"missing opener", "0\t" + row, false},
      {"too few fields", "<\t4\tA\t1.00000\t2.00000\t+34", false},
      {"too many fields", "<\t4\t" + row + "\textra", false},
      {"update without its new values", "<\t2\t" + row, false},
      {"coordinate with four decimals", "<\t4\tA\t1.0000\t2.00000\t\t", false},
      {"coordinate out of range", "<\t2\t" + row + "\t181.00000\t0.00000\t", false},
      {"latitude out of range", "<\t2\t" + row + "\t1.00000\t90.00001\t", false},
      {"coordinate with a letter", "<\t4\tA\t1.0000x\t2.00000\t\t", false},
      {"empty coordinate naming a row", "<\t4\tA\t\t2.00000\t\t", false},
      {"name past its cap", "<\t0\t" + std::string(kMaxMapTextField + 1, 'n') + "\t1.00000\t2.00000\t\t", false},
      {"phone past its cap", "<\t0\tA\t1.00000\t2.00000\t" + std::string(kMaxMapPhoneField + 1, '1') + "\t", false},
      {"message past its cap", "<\t0\tA\t1.00000\t2.00000\t\t" + std::string(kMaxMapMessageBytes, 'c'), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<MapMessage> m = ParseMapMessage(c.text);
    ASSERT_EQ(m.has_value(), c.passes);
    // The ready and failure words carry no code or fields, so only action messages get those
    // checks.
    if (!m || m->kind != MapMessageKind::kAction) continue;
    EXPECT_EQ(m->code, c.code);
    EXPECT_EQ(m->fields.size(), c.fields);
  }
  // A negative zero comes back unsigned, both in the row's first coordinate (field 1) and in the
  // first new value (field 5).
  const std::optional<MapMessage> zero = ParseMapMessage("<\t2\tA\t-0.00000\t2.00000\t\t\t-0.00000\t0.00000\t");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->fields[1], u"0.00000");
  EXPECT_EQ(zero->fields[5], u"0.00000");
}

// Records scripts, edit requests, cancels and closes so tests can count them; tests flip modal and
// editor_open to steer the host.
class FakePanel : public MapPanelView {
 public:
  void RunScript(const std::string& script) override { scripts.push_back(script); }
  bool ModalOpen() override { return modal; }
  bool CellEditorOpen() override { return editor_open; }
  // Cancelling also marks the editor shut, so a later check sees it closed.
  void CancelCellEdit() override {
    ++cancelled;
    editor_open = false;
  }
  void StartCellEdit(int row, int column) override { edits.push_back({row, column}); }
  void CloseMap() override { ++closed; }

  std::vector<std::string> scripts;
  bool modal = false;
  bool editor_open = false;
  int cancelled = 0;
  int closed = 0;
  std::vector<std::pair<int, int>> edits;
};

// These are exactly the tab-joined cells of the fixture's first two rows; messages name a row by
// its values, so they must match the table for the host to find it.
const std::string kRowA = "A\t1.00000\t2.00000\t\tfirst";
const std::string kRowB = "B\t3.00000\t4.00000\t\tsecond";

class MapHostTest : public ::testing::Test {
 protected:
  // Row C has no latitude and so gets no marker. Clearing the selection lets the page show every
  // row with coordinates, and Show makes the host ready.
  void SetUp() override {
    AddRows(doc, {Cells{u"A", u"1.00000", u"2.00000", u"", u"first"},
                  Cells{u"B", u"3.00000", u"4.00000", u"", u"second"},
                  Cells{u"C", u"5.00000", u"", u"", u""}});
    doc.table.SelectAll(false);
    Show();
  }
  // Announces the page's marker rows before the ready word, the order the host needs before it
  // accepts actions.
  void Show() {
    MapPageOptions o;
    o.nonce = "n";
    host.PageLoaded(BuildMapPage(doc, o).marker_rows);
    host.Receive("Quillmap");
  }
  std::vector<std::u16string> Names() { return testing::Column(doc, kColName); }

  Document doc;
  FakePanel panel;
  MapHost host{doc, panel};
};

// PageLoaded resets readiness: a delete sent before the ready word leaves all 3 rows, and the same
// delete afterwards removes A.
TEST_F(MapHostTest, MessagesBeforeTheReadyWordAreIgnored) {
  host.PageLoaded({0, 1});
  host.Receive("<\t4\t" + kRowA);
  EXPECT_EQ(doc.table.RowCount(), 3);
  host.Receive("Quillmap");
  EXPECT_TRUE(host.ready());
  host.Receive("<\t4\t" + kRowA);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B", u"C"}));
}

// Before any page is loaded the failure word does nothing; after PageLoaded it closes the panel
// once, the host is no longer shown, and a later ready word does not make it ready.
TEST_F(MapHostTest, FailureWordClosesThePanelOnlyBeforeReady) {
  host.Receive("Terminate Google Maps");
  EXPECT_EQ(panel.closed, 0);
  host.PageLoaded({0, 1});
  host.Receive("Terminate Google Maps");
  EXPECT_EQ(panel.closed, 1);
  EXPECT_FALSE(host.shown());
  host.Receive("Quillmap");
  EXPECT_FALSE(host.ready());
}

// An update names B by its old values and then gives new longitude, latitude and comment; the host
// edits the row in place, keeps it selected and sends one script holding a removal entry and a
// placement entry.
TEST_F(MapHostTest, DragUpdatesTheRowAsOneUndoStep) {
  const std::vector<Cells> before = Rows(doc);
  panel.scripts.clear();
  host.Receive("<\t2\t" + kRowB + "\t-3.50000\t40.25000\tmoved");
  EXPECT_EQ(doc.table.GetCell(1, kColLng), u"-3.50000");
  EXPECT_EQ(doc.table.GetCell(1, kColLat), u"40.25000");
  EXPECT_EQ(doc.table.GetCell(1, kColComment), u"moved");
  EXPECT_TRUE(doc.modified);
  EXPECT_TRUE(doc.table.IsSelected(1));
  // the old marker goes and the new one comes, in one call
  ASSERT_EQ(panel.scripts.size(), 1u);
  EXPECT_EQ(panel.scripts[0], "PutGoogleMaps([[1,1],[2,\"B\",\"-3.50000\",\"40.25000\",\"\",\"moved\",2]])");
  // After Undo the row holds its old values again, so the next message naming them finds it.
  Undo(doc);
  EXPECT_EQ(Rows(doc), before);
  // The row is back as it was, so a message naming its old values finds it again.
  host.Receive("<\t2\t" + kRowB + "\t7.00000\t8.00000\tagain");
  EXPECT_EQ(doc.table.GetCell(1, kColComment), u"again");
}

// The message names B's old comment "second"; the table now holds another comment, so no row
// matches and neither the comment nor the longitude changes.
TEST_F(MapHostTest, UpdateNamingChangedValuesMatchesNothing) {
  SetCommentCell(doc, u"changed in the table", 1);
  host.Receive("<\t2\t" + kRowB + "\t7.00000\t8.00000\tfrom the map");
  EXPECT_EQ(doc.table.GetCell(1, kColComment), u"changed in the table");
  EXPECT_EQ(doc.table.GetCell(1, kColLng), u"3.00000");
}

// An add appends at the end and leaves only the new row selected; the '>' in the name comes back
// as a space in the stored name.
TEST_F(MapHostTest, AddInsertDeleteSelectAndEdit) {
  host.Receive("<\t0\tNew > name\t10.00000\t20.00000\t+1\tadded");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C", u"New   name"}));
  EXPECT_EQ(testing::Rows(doc)[3], (Cells{u"New   name", u"10.00000", u"20.00000", u"+1", u"added"}));
  EXPECT_TRUE(doc.table.IsSelected(3));
  EXPECT_EQ(doc.table.SelectedCount(), 1);

  // An insert (code 1) goes above the selected row, here row 1.
  testing::Select(doc, {1});
  host.Receive("<\t1\tIns\t11.00000\t21.00000\t\t");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"Ins", u"B", u"C", u"New   name"}));

  host.Receive("<\t4\t" + kRowA);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ins", u"B", u"C", u"New   name"}));

  // Code 3 with a row selects only that row; code 3 alone clears the selection and removes
  // nothing.
  host.Receive("<\t3\t" + kRowB);
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});
  host.Receive("<\t3");
  EXPECT_EQ(doc.table.SelectedCount(), 0);
  EXPECT_EQ(doc.table.RowCount(), 4);

  // Code 5 with column 4 asks the panel to edit row 1, column 4, and selects that row.
  host.Receive("<\t5\t" + kRowB + "\t4");
  EXPECT_EQ(panel.edits, (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});

  // every change is its own step
  for (int i = 0; i < 3; ++i) Undo(doc);
  // Three undos reverse the delete, the insert and the add, so the select and edit requests left
  // no undo steps of their own.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

// With compact records a request for the comment column (4) starts no edit but still selects the
// row, while column 0 is passed on.
TEST_F(MapHostTest, EditRequestFollowsTheColumnsEditRules) {
  // Compact records keep no comment of their own.
  doc.compact_records = true;
  host.Receive("<\t5\t" + kRowB + "\t4");
  EXPECT_TRUE(panel.edits.empty());
  EXPECT_EQ(doc.table.SelectedRows(), std::vector<int>{1});
  host.Receive("<\t5\t" + kRowB + "\t0");
  EXPECT_EQ(panel.edits, (std::vector<std::pair<int, int>>{{1, 0}}));
}

// With a temporary base point in row 0 and that row selected, the insert lands below it at row 1;
// with nothing selected the insert goes to the end.
TEST_F(MapHostTest, InsertNeverGoesAboveAnInsertedBasePoint) {
  doc.base_is_temporary = true;
  testing::Select(doc, {0});
  host.Receive("<\t1\tIns\t11.00000\t21.00000\t\t");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"Ins", u"B", u"C"}));
  doc.table.SelectAll(false);
  host.Receive("<\t1\tEnd\t11.00000\t21.00000\t\t");
  EXPECT_EQ(Names().back(), u"End");
}

// Inside the busy scope, Receive and Tick keep all three messages; a modal box keeps them too.
// Once both are gone, a new Receive first applies the held ones in arrival order and then itself:
// First is added, A deleted, Second and Third added.
TEST_F(MapHostTest, MessagesWaitWhileBusyOrABoxIsOpenAndKeepTheirOrder) {
  {
    BusyScope command(doc.busy);
    host.Receive("<\t0\tFirst\t1.00000\t1.00000\t\t");
    host.Receive("<\t4\t" + kRowA);
    host.Receive("<\t0\tSecond\t2.00000\t2.00000\t\t");
    host.Tick();
    EXPECT_EQ(doc.table.RowCount(), 3);
    EXPECT_EQ(host.held(), 3u);
  }
  panel.modal = true;
  host.Tick();
  EXPECT_EQ(host.held(), 3u);
  // a message arriving now waits behind the held ones
  panel.modal = false;
  host.Receive("<\t0\tThird\t3.00000\t3.00000\t\t");
  EXPECT_EQ(host.held(), 0u);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B", u"C", u"First", u"Second", u"Third"}));
}

// An open cell editor is cancelled and the message is dropped rather than held.
TEST_F(MapHostTest, OpenCellEditorLosesTheMessage) {
  panel.editor_open = true;
  host.Receive("<\t4\t" + kRowA);
  EXPECT_EQ(panel.cancelled, 1);
  EXPECT_EQ(doc.table.RowCount(), 3);
}

// Changes made inside an EditStep send nothing until the step ends; the next Tick sends them all
// in one call and a second Tick sends nothing more. Deleting C adds no removal because it had no
// marker, and the display setting change appears as its own entry.
TEST_F(MapHostTest, TableChangesReachThePageInOneCallPerCommand) {
  panel.scripts.clear();
  {
    EditStep step(doc);
    SetCommentCell(doc, u"x", 0);
    SetCommentCell(doc, u"y", 1);
    DeletePoiRow(doc, 2);  // C had no marker (no latitude)
    doc.changes().DisplaySettingChanged(5);
    host.Tick();  // nothing while the command runs
    EXPECT_TRUE(panel.scripts.empty());
  }
  host.Tick();
  ASSERT_EQ(panel.scripts.size(), 1u);
  EXPECT_EQ(panel.scripts[0],
            "PutGoogleMaps([[1,0],[1,1],[2,\"A\",\"1.00000\",\"2.00000\",\"\",\"x\",2],"
            "[2,\"B\",\"3.00000\",\"4.00000\",\"\",\"y\",3],[5]])");
  host.Tick();
  EXPECT_EQ(panel.scripts.size(), 1u);
  // Deleting a row with a marker removes it and places nothing.
  DeletePoiRow(doc, 0);
  host.Tick();
  EXPECT_EQ(panel.scripts.back(), "PutGoogleMaps([[1,2]])");
}

// Rows a command adds (a paste, an undone delete) get their markers with the
// command's other changes; a row without both coordinates gets none.
TEST_F(MapHostTest, RowsACommandAddsGetTheirMarkers) {
  // Of the two inserted rows only "New" has both coordinates, so only it gets a placement, with
  // "7.5" written as "7.50000"; undoing the delete of A brings its placement back.
  panel.scripts.clear();
  {
    EditStep step(doc);
    const int row = InsertPoiRow(doc, 1, u"New", false);
    SetCoordinateCell(doc, kColLng, u"7.5", row, false);
    SetCoordinateCell(doc, kColLat, u"8.5", row, false);
    InsertPoiRow(doc, 2, u"No place", false);
  }
  host.Tick();
  ASSERT_EQ(panel.scripts.size(), 1u);
  EXPECT_EQ(panel.scripts[0], "PutGoogleMaps([[2,\"New\",\"7.50000\",\"8.50000\",\"\",\"\",2]])");

  {
    EditStep step(doc);
    DeletePoiRow(doc, 0);
  }
  host.Tick();
  EXPECT_EQ(panel.scripts.back(), "PutGoogleMaps([[1,0]])");
  Undo(doc);
  host.Tick();
  EXPECT_EQ(panel.scripts.back(), "PutGoogleMaps([[2,\"A\",\"1.00000\",\"2.00000\",\"\",\"first\",3]])");
}

// SelectionChanged makes the selection due and SendSelection sends it once; a second send does
// nothing, and a selection the page itself reported with code 3 is not echoed back.
TEST_F(MapHostTest, SelectedRowIsShownOnceItIsDue) {
  panel.scripts.clear();
  testing::Select(doc, {1});
  host.SelectionChanged();
  host.SendSelection();
  ASSERT_EQ(panel.scripts.size(), 1u);
  EXPECT_EQ(panel.scripts[0], "PutGoogleMaps(0,\"B\",\"3.00000\",\"4.00000\",\"\",\"second\",1)");
  host.SendSelection();
  EXPECT_EQ(panel.scripts.size(), 1u);
  // A row the page reported is not sent back.
  host.SelectionChanged();
  host.Receive("<\t3\t" + kRowA);
  host.SendSelection();
  EXPECT_EQ(panel.scripts.size(), 1u);
}

// After PageClosed even a well-formed delete is ignored.
TEST_F(MapHostTest, HiddenPanelTakesNoMessages) {
  host.PageClosed();
  host.Receive("<\t4\t" + kRowA);
  EXPECT_EQ(doc.table.RowCount(), 3);
}

// A comment holding a script closer, both quote kinds and a line separator travels inside the
// script as JSON escapes rather than raw characters.
TEST_F(MapHostTest, HostileTextsTravelAsJson) {
  SetCommentCell(doc, u"</script>\"'\u2028", 0);
  panel.scripts.clear();
  host.Tick();
  ASSERT_EQ(panel.scripts.size(), 1u);
  EXPECT_NE(panel.scripts[0].find(R"("\u003c/script\u003e\u0022\u0027\u2028")"), std::string::npos);
}

}  // namespace
}  // namespace quill
