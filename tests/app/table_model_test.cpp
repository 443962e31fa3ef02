// The table model tells views precisely what changed, and folds a reader's many
// appends into one signal while redrawing is suspended.
#include <QBrush>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/poi_table_model.h"
#include "app/qt_text.h"
#include "core/row_operations.h"

namespace quill::app::test {
namespace {

// Each test gets a fresh Document with the model registered as one of its listeners, so every row
// operation on doc_ is reported to the model.
class TableModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The model is built on doc_ before it is added to the listeners, so it exists before any
    // change is reported to it.
    model_ = std::make_unique<PoiTableModel>(doc_);
    doc_.listeners.Add(model_.get());
    doc_.journal.SetState(JournalState::Replaying);
  }
  // model_ is destroyed before doc_ (members go in reverse order), so it is taken out of the
  // listeners first.
  void TearDown() override { doc_.listeners.Remove(model_.get()); }

  // Returns the index of the new last row, which tests use to fill that row's cells.
  int Append(const char16_t* name) { return InsertPoiRow(doc_, kAppendRow, name, false); }

  Document doc_;
  std::unique_ptr<PoiTableModel> model_;
};

// The first row is added before the spies exist, so only the suspended appends are counted.
// rowsInserted carries (parent, first, last): the 1000 rows land at 1..1000, giving 1001 rows in
// all.
TEST_F(TableModel, AppendsWhileSuspendedArriveAsOneInsert) {
  Append(u"first");
  QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  doc_.view().SuspendRedraw();
  for (int i = 0; i < 1000; ++i) Append(u"row");
  EXPECT_EQ(model_->rowCount(), 1);  // nothing shown until redrawing resumes
  doc_.view().ResumeRedraw();
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 1000);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(model_->rowCount(), 1001);
}

// Outside a suspension each edit raises its own signal. Inserting "x" at 1 into a, b, c gives a,
// x, b, c; deleting row 0 leaves 3 rows.
TEST_F(TableModel, SingleChangesAreTheirOwnSignals) {
  for (const char16_t* n : {u"a", u"b", u"c"}) Append(n);
  QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
  InsertPoiRow(doc_, 1, u"x", false);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(model_->data(model_->index(1, kColName), Qt::DisplayRole).toString(), QStringLiteral("x"));
  DeletePoiRow(doc_, 0);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  EXPECT_EQ(model_->rowCount(), 3);
  SetPoiCell(doc_, 0, kColPhone, u"123");
  EXPECT_GE(changed.count(), 1);
}

// A delete and an append in one suspension end in a single reset: a, b, c becomes b, c, d, so row
// 2 reads "d".
TEST_F(TableModel, MixedChangesWhileSuspendedResetOnce) {
  for (const char16_t* n : {u"a", u"b", u"c"}) Append(n);
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  doc_.view().SuspendRedraw();
  DeletePoiRow(doc_, 0);
  Append(u"d");
  doc_.view().ResumeRedraw();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(model_->rowCount(), 3);
  EXPECT_EQ(model_->data(model_->index(2, kColName), Qt::DisplayRole).toString(), QStringLiteral("d"));
}

// The first row has no coordinates and the second has both. Once distances are shown, the base
// row's colour is blue.
TEST_F(TableModel, RowsWithoutCoordinatesAreRedAndTheBaseRowBlue) {
  Append(u"sin");
  const int r = Append(u"con");
  SetCoordinateCell(doc_, kColLng, u"-3.5", r, true);
  SetCoordinateCell(doc_, kColLat, u"40.1", r, true);
  const auto color = [&](int row) {
    return model_->data(model_->index(row, kColName), Qt::ForegroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(color(0), QColor(255, 0, 0));
  EXPECT_NE(color(1), QColor(255, 0, 0));
  doc_.display.show_distance = true;
  doc_.base_row = 1;
  EXPECT_EQ(color(1), QColor(0, 0, 255));
}

}  // namespace
}  // namespace quill::app::test
