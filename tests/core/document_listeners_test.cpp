// Every listener hears each change once, in order.
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/row_operations.h"
#include "core/undo_redo.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using testing::RecordingObserver;

// A listener to changes only.
struct ChangeLog : DocumentListener {
  std::vector<std::string> events;
  void BeforeRowChange(int row) override { events.push_back("before " + std::to_string(row)); }
  void RowRemoved(int row) override { events.push_back("removed " + std::to_string(row)); }
  void CellChanged(int row, int column) override {
    events.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
  }
};

TEST(DocumentListenersTest, EveryListenerHearsEachChangeOnceInOrder) {
  Document doc;
  RecordingObserver table, map;
  ChangeLog results;
  doc.listeners.Add(&table);
  doc.listeners.Add(&map);
  doc.listeners.Add(&results);
  doc.listeners.Add(&table);  // a second add changes nothing
  InsertPoiRow(doc, kAppendRow, u"A", false);
  InsertPoiRow(doc, kAppendRow, u"B", false);
  doc.journal.SetState(JournalState::NewStep);
  SetPoiCell(doc, 1, kColPhone, u"123");
  DeletePoiRow(doc, 0);
  EXPECT_EQ(table.events, map.events);
  EXPECT_EQ(results.events, (std::vector<std::string>{"before 1", "cell 1 3", "before 0", "removed 0"}));

  // Undoing the delete tells the same listeners the same thing.
  const std::size_t heard = table.events.size();
  UndoCommand(doc);
  EXPECT_GT(table.events.size(), heard);
  EXPECT_EQ(table.events, map.events);
}

TEST(DocumentListenersTest, RemovedListenersHearNothingMore) {
  Document doc;
  RecordingObserver stays, goes;
  doc.listeners.Add(&stays);
  doc.listeners.Add(&goes);
  InsertPoiRow(doc, kAppendRow, u"A", false);
  doc.listeners.Remove(&goes);
  InsertPoiRow(doc, kAppendRow, u"B", false);
  EXPECT_EQ(stays.events, (std::vector<std::string>{"inserted 0", "inserted 1"}));
  EXPECT_EQ(goes.events, (std::vector<std::string>{"inserted 0"}));
}

// A listener that leaves while it is told (a window closing on a change) must not
// make the others miss the message or hear it twice.
TEST(DocumentListenersTest, AListenerMayLeaveWhileBeingTold) {
  struct Leaving : DocumentListener {
    Document* doc = nullptr;
    DocumentListener* also = nullptr;
    int heard = 0;
    void RowInserted(int) override {
      ++heard;
      doc->listeners.Remove(this);
      doc->listeners.Remove(also);
    }
  };
  Document doc;
  Leaving first;
  RecordingObserver second, third;
  first.doc = &doc;
  first.also = &second;
  doc.listeners.Add(&first);
  doc.listeners.Add(&second);
  doc.listeners.Add(&third);
  InsertPoiRow(doc, kAppendRow, u"A", false);
  InsertPoiRow(doc, kAppendRow, u"B", false);
  EXPECT_EQ(first.heard, 1);
  EXPECT_TRUE(second.events.empty());  // removed before its turn came
  EXPECT_EQ(third.events, (std::vector<std::string>{"inserted 0", "inserted 1"}));
}

TEST(DocumentListenersTest, AMovedDocumentTakesNoListenersAlong) {
  Document doc;
  RecordingObserver seen;
  doc.listeners.Add(&seen);
  Document moved = std::move(doc);
  InsertPoiRow(moved, kAppendRow, u"A", false);
  EXPECT_TRUE(seen.events.empty());
}

}  // namespace
}  // namespace quill
