/*
 * Checks how distances are turned into text and how the distance column follows its base point.
 * FormatDistance is tested on its own. The fixture builds a Document with the column shown, metric
 * units and decimal coordinates, and gives it a DisplayObserver that records every notification.
 * The fixture tests add rows and call SetBaseRow, RefreshDistances and the display toggles in
 * turn. Each test then reads back the per-row distance value, the distance cell text, base_row and
 * the exact sequence of notifications.
 */
#include "core/distances.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/coordinates.h"

namespace quill {
namespace {

// Rows one degree apart on a meridian are expected to measure exactly this much, and two degrees
// to read 222.6 km.
constexpr std::int32_t kOneDegree = 111319;  // one degree of a great circle, in metres

// Keeps every callback in arrival order, so tests can pin the exact sequence of setting codes,
// fitted columns and removed rows.
class DisplayObserver : public TableObserver {
 public:
  std::vector<int> codes;
  int form_changes = 0;
  std::vector<int> fitted;
  std::vector<int> removed;
  void DisplaySettingChanged(int code) override { codes.push_back(code); }
  void CoordinateFormChanged() override { ++form_changes; }
  void FitColumn(int column) override { fitted.push_back(column); }
  void RowRemoved(int row) override { removed.push_back(row); }
};

class DistancesTest : public ::testing::Test {
 protected:
  // The display flags are set explicitly so the tests do not depend on Document defaults.
  // show_distance must be true, because with the column hidden SetBaseRow does nothing.
  DistancesTest() {
    doc.listeners.Add(&observer);
    doc.display.show_distance = true;
    doc.display.adjacent_distances = false;
    doc.display.metric_unit = true;
    doc.display.dms_format = false;
    doc.display.compass_direction = false;
  }

  // An empty coordinate string leaves that cell blank, which makes any distance to the row
  // DistanceUnknown.
  int AddRow(const char16_t* lng, const char16_t* lat) {
    int row = doc.table.InsertRow(kAppendRow);
    doc.table.SetCell(row, kColName, u"P");
    doc.table.SetCell(row, kColLng, lng);
    doc.table.SetCell(row, kColLat, lat);
    return row;
  }

  std::u16string Text(int row) const { return doc.table.GetCell(row, kColDistance); }
  std::int32_t Dist(int row) const { return doc.table.Distance(row); }

  // Three points one degree apart along the meridian, and a row without latitude.
  void AddMeridian() {
    AddRow(u"0.00000", u"0.00000");
    AddRow(u"0.00000", u"1.00000");
    AddRow(u"0.00000", u"2.00000");
    AddRow(u"5.00000", u"");
  }

  Document doc;
  DisplayObserver observer;
};

// Below 1000 m the metric text is whole metres, otherwise kilometres to one decimal. Up to 160 m
// the imperial text is truncated feet (100 × 3.28084 = 328.08 gives 328), above that miles (161 /
// 1609.344 = 0.100 gives 0.1). 1250 m is exactly 1.25, which printf rounds to 1.2.
TEST(FormatDistance, UnitsAndSpacing) {
  struct Case {
    bool metric;
    std::int32_t metres;
    const char16_t* text;
  } cases[] = {
      {true, 0, u"0    m"},         {true, 100, u"100    m"},   {true, 999, u"999    m"},
      {true, 1000, u"1.0  km"},     {true, kOneDegree, u"111.3  km"},
      {true, 1250, u"1.2  km"},     {true, 1350, u"1.4  km"},    // printf's ties
      {false, 100, u"328    pi"},   {false, 160, u"524    pi"},  {false, 161, u"0.1  mi"},
      {false, kOneDegree, u"69.2  mi"},
  };
  for (const Case& c : cases) {
    DisplaySettings s;
    s.metric_unit = c.metric;
    EXPECT_EQ(FormatDistance(s, c.metres), c.text) << c.metres << (c.metric ? " metric" : " imperial");
  }
}

// The texts are printf's "%d    m", "%.1f  km", "%d    pi" and "%.1f  mi", ties included.
TEST(FormatDistance, MatchesPrintfOverTheWholeRange) {
  DisplaySettings metric, imperial;
  metric.metric_unit = true;
  imperial.metric_unit = false;
  char buf[64];
  auto widen = [&](int n) { return std::u16string(buf, buf + n); };
  // Steps of 1 up to 20000 cover every unit switch exactly; beyond that, steps of 997 sample the
  // range up to 21,000,000 m.
  for (std::int32_t m = 0; m < 21000000; m += (m < 20000 ? 1 : 997)) {
    int n = m < 1000 ? std::snprintf(buf, sizeof buf, "%d    m", m) : std::snprintf(buf, sizeof buf, "%.1f  km", m / 1000.0);
    ASSERT_EQ(FormatDistance(metric, m), widen(n)) << m;
    // int() truncates, so 160 m (524.93 ft) reads 524 pi, and 161 m is the first value shown in
    // miles.
    n = m <= 160 ? std::snprintf(buf, sizeof buf, "%d    pi", int(m * 3.28084))
                 : std::snprintf(buf, sizeof buf, "%.1f  mi", m / 1609.344);
    ASSERT_EQ(FormatDistance(imperial, m), widen(n)) << m;
  }
}

// Rows 2 and 3 hold the same place, once in decimal and once in compass DMS form (-3.5 is W 3°
// 30', 40.425 is N 40° 25' 30"). A distance of 0 shows that both forms parse to the same numbers.
// Row 4 lacks a latitude and row 9 does not exist, so both give DistanceUnknown.
TEST_F(DistancesTest, DistanceBetweenRows) {
  AddRow(u"0.00000", u"0.00000");
  AddRow(u"0.00000", u"1.00000");
  AddRow(u"-3.50000", u"40.42500");
  // Row 3 is filled directly rather than through AddRow so that its cells hold DMS text.
  doc.table.InsertRow(kAppendRow);
  doc.table.SetCell(3, kColLng, u"W 3\u00B0 30' 00.00\"");
  doc.table.SetCell(3, kColLat, u"N 40\u00B0 25' 30.00\"");
  AddRow(u"1.00000", u"");
  EXPECT_EQ(DistanceBetweenRows(doc, 0, 1), kOneDegree);
  EXPECT_EQ(DistanceBetweenRows(doc, 1, 0), kOneDegree);
  EXPECT_EQ(DistanceBetweenRows(doc, 2, 3), 0);  // the same numbers in two forms
  EXPECT_EQ(DistanceBetweenRows(doc, 0, 4), DistanceUnknown);
  EXPECT_EQ(DistanceBetweenRows(doc, 0, 9), DistanceUnknown);
}

// The base row itself holds BaseRowMark and shows empty text. Only the distance column is fitted,
// and only once.
TEST_F(DistancesTest, BasePointDistancesAndMarks) {
  AddMeridian();
  SetBaseRow(doc, 0, true);
  EXPECT_EQ(doc.base_row, 0);
  EXPECT_EQ(Dist(0), BaseRowMark);
  EXPECT_EQ(Text(0), u"");
  EXPECT_EQ(Dist(1), kOneDegree);
  EXPECT_EQ(Text(1), u"111.3  km");
  EXPECT_EQ(Text(2), u"222.6  km");
  EXPECT_EQ(Dist(3), DistanceUnknown);  // no latitude
  EXPECT_EQ(Text(3), u"");
  EXPECT_EQ(observer.fitted, std::vector<int>{kColDistance});

  // The mark travels with its row, and SetBaseRow(-1) finds it again.
  doc.table.Reorder({2, 0, 1, 3});
  SetBaseRow(doc, -1, false);
  EXPECT_EQ(doc.base_row, 1);
  EXPECT_EQ(Text(0), u"222.6  km");

  // A row equal to the base shows 0 m.
  doc.table.SetCell(2, kColLat, u"0.00000");
  RefreshDistances(doc, 2, false);
  EXPECT_EQ(Text(2), u"0    m");
  EXPECT_EQ(Dist(2), 0);
}

// In adjacent mode the text is measured from the row above (row 2 at latitude 2 against row 1 at
// latitude 1 gives 111.3 km), while Distance stays relative to the base.
TEST_F(DistancesTest, AdjacentModeMeasuresFromTheRowAbove) {
  AddMeridian();
  doc.display.adjacent_distances = true;
  SetBaseRow(doc, 1, false);
  EXPECT_EQ(Text(0), u"");             // row 0 has no row above
  EXPECT_EQ(Dist(0), kOneDegree);      // RowDistance stays the distance from the base
  EXPECT_EQ(Dist(1), BaseRowMark);
  EXPECT_EQ(Text(2), u"111.3  km");
  EXPECT_EQ(Text(3), u"");

  // Refreshing one row reads its neighbour above.
  doc.table.SetCell(3, kColLat, u"2.00000");
  doc.table.SetCell(3, kColLng, u"0.00000");
  RefreshDistances(doc, 3, false);
  EXPECT_EQ(Text(3), u"0    m");
  EXPECT_EQ(Dist(3), kOneDegree);  // from the base (row 1), not from the row above

  // Leaving adjacent mode rewrites the texts relative to base row 1: rows 0 and 3 are each one
  // degree away.
  SetAdjacentDistances(doc, false);
  EXPECT_EQ(Text(0), u"111.3  km");
  EXPECT_EQ(Text(3), u"111.3  km");
}

// A base row without coordinates yields no base point, in both modes, and every row stays empty
// and unknown.
TEST_F(DistancesTest, NoBasePointLeavesEveryCellEmpty) {
  AddRow(u"", u"");  // the base row lacks coordinates
  AddRow(u"0.00000", u"1.00000");
  AddRow(u"0.00000", u"2.00000");
  for (bool adjacent : {false, true}) {
    doc.display.adjacent_distances = adjacent;
    SetBaseRow(doc, 0, false);
    EXPECT_EQ(doc.base_row, -1);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(Text(r), u"") << r;
      EXPECT_EQ(Dist(r), DistanceUnknown) << r;
    }
  }
  // With the column hidden nothing happens.
  doc.display.show_distance = false;
  SetBaseRow(doc, 1, false);
  EXPECT_EQ(doc.base_row, -1);
}

TEST_F(DistancesTest, CoordinateFormSwitchesRewriteEveryCell) {
  AddRow(u"-3.50000", u"40.42500");
  AddRow(u"", u"0.00000");
  doc.display.auto_column = false;  // the new texts are fitted all the same
  ToggleDmsFormat(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColLng), u"-3\u00B0 30' 00.00\"");
  EXPECT_EQ(doc.table.GetCell(0, kColLat), u"40\u00B0 25' 30.00\"");
  EXPECT_EQ(doc.table.GetCell(1, kColLng), u"");  // empty stays empty
  ToggleCompassDirection(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColLng), u"W 3\u00B0 30' 00.00\"");
  EXPECT_EQ(doc.table.GetCell(1, kColLat), u"N 0\u00B0 00' 00.00\"");
  ToggleDmsFormat(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColLng), u"W 3.50000");
  ToggleCompassDirection(doc);
  EXPECT_EQ(doc.table.GetCell(0, kColLng), u"-3.50000");
  EXPECT_EQ(doc.table.GetCell(0, kColLat), u"40.42500");

  EXPECT_EQ(observer.codes, (std::vector<int>{5, 7, 6, 8}));
  EXPECT_EQ(observer.form_changes, 4);
  EXPECT_EQ(observer.fitted, (std::vector<int>{kColLng, kColLat, kColLng, kColLat, kColLng, kColLat, kColLng, kColLat}));
  EXPECT_FALSE(doc.journal.CanUndo());  // display switches record nothing

  ToggleLngFirst(doc);
  ToggleLngFirst(doc);
  EXPECT_EQ(observer.codes, (std::vector<int>{5, 7, 6, 8, 3, 4}));
}

// Turning metric off rewrites the distance texts (111319 m becomes 69.2 mi) and keeps the base
// row.
TEST_F(DistancesTest, MetricSwitchRewritesDistances) {
  AddMeridian();
  SetBaseRow(doc, 0, false);
  ToggleMetricUnit(doc);
  EXPECT_FALSE(doc.display.metric_unit);
  EXPECT_EQ(Text(1), u"69.2  mi");
  EXPECT_EQ(doc.base_row, 0);
  ToggleMetricUnit(doc);
  EXPECT_EQ(Text(1), u"111.3  km");
  EXPECT_EQ(observer.codes, (std::vector<int>{10, 9}));
}

// Switching the column off clears the base point and every distance but removes no row. Switching
// it on takes the given row as the base, falls back to row 0 for -1, and gives no base for a row
// index past the end.
TEST_F(DistancesTest, SwitchingTheColumnOffForgetsTheBasePoint) {
  AddMeridian();
  SetBaseRow(doc, 2, false);
  ASSERT_EQ(Text(0), u"222.6  km");

  // Rows stay: an inserted base row is deleted, recorded, by the command beforehand.
  SwitchDistanceColumn(doc, false, -1);
  EXPECT_FALSE(doc.display.show_distance);
  EXPECT_TRUE(observer.removed.empty());
  ASSERT_EQ(doc.table.RowCount(), 4);
  EXPECT_EQ(doc.base_row, -1);
  // When no row was selected beforehand, row 0 ends up selected.
  EXPECT_TRUE(doc.table.IsSelected(0));  // nothing was selected
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Dist(r), DistanceUnknown) << r;
    EXPECT_EQ(Text(r), u"") << r;
  }

  SwitchDistanceColumn(doc, true, 1);
  EXPECT_TRUE(doc.display.show_distance);
  EXPECT_EQ(doc.base_row, 1);
  EXPECT_EQ(Text(0), u"111.3  km");
  SwitchDistanceColumn(doc, false, -1);
  SwitchDistanceColumn(doc, true, -1);  // row 0 by default
  EXPECT_EQ(doc.base_row, 0);
  SwitchDistanceColumn(doc, false, -1);
  SwitchDistanceColumn(doc, true, 7);  // a row that is gone: no base point
  EXPECT_EQ(doc.base_row, -1);
}

}  // namespace
}  // namespace quill
