#include "formats/duplicate_check.h"

#include <gtest/gtest.h>

#include "core/row_operations.h"
#include "core/text.h"

namespace quill {
namespace {

// The check keeps an index of the names it has seen; it must give the answers a scan
// of the table gives, also for rows added or removed between checks.
TEST(DuplicateCheck, IndexFollowsTheTable) {
  Document doc;
  doc.journal.SetState(JournalState::Replaying);
  DuplicateCheckState state;
  state.answer = DuplicateAnswerState::DropAll;
  InsertPoiRow(doc, kAppendRow, u"Casa", false);
  EXPECT_FALSE(CheckDuplicateName(doc, u"Casa", state));
  EXPECT_TRUE(CheckDuplicateName(doc, u"casa", state));  // case counts
  InsertPoiRow(doc, kAppendRow, u"Bar", false);
  EXPECT_FALSE(CheckDuplicateName(doc, u"Bar", state));  // appended after the index was made
  doc.table.Clear();
  InsertPoiRow(doc, kAppendRow, u"Museo", false);
  EXPECT_TRUE(CheckDuplicateName(doc, u"Casa", state));  // the table was emptied
  EXPECT_FALSE(CheckDuplicateName(doc, u"Museo", state));
  EXPECT_EQ(state.dropped, 3);
}

// Paste inserts before the selection: a name inserted in the middle must count at
// once, and the rows it pushed down must keep counting.
TEST(DuplicateCheck, IndexFollowsRowsInsertedInTheMiddle) {
  Document doc;
  doc.journal.SetState(JournalState::Replaying);
  DuplicateCheckState state;
  state.answer = DuplicateAnswerState::DropAll;
  InsertPoiRow(doc, kAppendRow, u"Casa", false);
  InsertPoiRow(doc, kAppendRow, u"Bar", false);
  for (const char16_t* name : {u"Museo", u"Teatro"}) {
    ASSERT_TRUE(CheckDuplicateName(doc, name, state));
    InsertPoiRow(doc, 1, name, false);
    NoteInsertedName(doc, name, state);
  }
  for (const char16_t* name : {u"Casa", u"Bar", u"Museo", u"Teatro"})
    EXPECT_FALSE(CheckDuplicateName(doc, name, state)) << Utf16ToUtf8(name);
  EXPECT_TRUE(CheckDuplicateName(doc, u"Parque", state));
}

}  // namespace
}  // namespace quill
