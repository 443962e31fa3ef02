/*
 * Exercises PoiTable, a gap buffer of rows in which each row stores its cells one or two bytes per
 * character. Cells are checked as width changes, and out-of-range access is checked. A seeded
 * random run compares the table after inserts, removals, cell writes, swaps, selection changes and
 * bulk removal against a plain vector of ModelRow. Further tests check that Reorder carries a
 * row's id, distance, selection and focus, and measure memory use.
 */
#include "core/poi_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace quill {
namespace {

using Cells = std::array<std::u16string, kColumnCount>;

// Copies every column so a whole row can be compared in one assertion.
Cells CellsOf(const PoiTable& t, int row) {
  Cells c;
  for (int i = 0; i < kColumnCount; ++i) c[i] = t.GetCell(row, i);
  return c;
}

// Each step sets one cell; every cell of the row must read back as the model says,
// whether the row's block is one or two bytes per character.
TEST(PoiTableTest, CellsKeepTheirTextAcrossWidthChanges) {
  struct Step {
    int column;
    std::u16string text;
  };
  // The steps switch the row between narrow and wide storage both ways, empty cells one by one,
  // and exceed the length limit once.
  const Step steps[] = {
      {kColName, u"Café Ñandú"},          // below U+0100: narrow
      {kColLng, u"-3.70379"},
      {kColComment, u"東京タワー"},         // wide: the whole row widens
      {kColPhone, u"+34 91"},
      {kColDistance, u"12    m"},
      {kColComment, u"Madrid"},           // narrow again
      {kColName, u""},                    // emptied
      {kColLat, u"40.41678"},
      {kColName, std::u16string(300, u'x')},  // cut to 255
      {kColLng, u""}, {kColLat, u""}, {kColPhone, u""}, {kColComment, u""}, {kColDistance, u""},
      {kColName, u""},                    // every cell empty
  };
  PoiTable t;
  t.InsertRow(kAppendRow);
  Cells model;
  for (const Step& s : steps) {
    t.SetCell(0, s.column, s.text);
    // substr(0, 255) mirrors the table cutting the 300-character text; shorter texts pass through
    // unchanged.
    model[s.column] = s.text.substr(0, 255);
    ASSERT_EQ(CellsOf(t, 0), model) << "after setting column " << s.column;
    EXPECT_EQ(t.CellLength(0, s.column), model[s.column].size());
    EXPECT_TRUE(t.CellEquals(0, s.column, model[s.column]));
  }
  EXPECT_TRUE(t.CellEmpty(0, kColName));
}

// Reads of absent rows or columns are expected to return empty text, DistanceUnknown or -1.
// SetCell and RemoveRow on absent rows are expected to return without effect.
TEST(PoiTableTest, OutOfRangeAccessIsHarmless) {
  PoiTable t;
  EXPECT_EQ(t.GetCell(0, 0), u"");
  t.SetCell(3, 0, u"x");
  t.RemoveRow(0);
  t.InsertRow(kAppendRow);
  EXPECT_EQ(t.GetCell(0, kColumnCount), u"");
  EXPECT_EQ(t.GetCell(-1, 0), u"");
  EXPECT_EQ(t.Distance(5), DistanceUnknown);
  EXPECT_EQ(t.IndexOf(12345), -1);
}

// A plain vector model; the gap buffer must agree with it after any mix of
// operations at any positions.
struct ModelRow {
  Cells cells;
  RowId id;
  std::int32_t distance;
  bool selected;
};

// Besides each row's cells, id, distance and selection, checks the selected count, the focused row
// and that SelectedRows lists the selected indexes in ascending order.
void ExpectSame(const PoiTable& t, const std::vector<ModelRow>& m, int focus) {
  ASSERT_EQ(t.RowCount(), static_cast<int>(m.size()));
  int selected = 0;
  for (int i = 0; i < t.RowCount(); ++i) {
    ASSERT_EQ(CellsOf(t, i), m[i].cells) << "row " << i;
    ASSERT_EQ(t.IdOf(i), m[i].id) << "row " << i;
    ASSERT_EQ(t.Distance(i), m[i].distance) << "row " << i;
    ASSERT_EQ(t.IsSelected(i), m[i].selected) << "row " << i;
    selected += m[i].selected;
  }
  ASSERT_EQ(t.SelectedCount(), selected);
  ASSERT_EQ(t.FocusedRow(), focus);
  std::vector<int> rows;
  for (int i = 0; i < static_cast<int>(m.size()); ++i)
    if (m[i].selected) rows.push_back(i);
  ASSERT_EQ(t.SelectedRows(), rows);
}

TEST(PoiTableTest, AgreesWithAPlainListUnderRandomOperations) {
  // A fixed seed keeps the operation sequence, and any failure, repeatable.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::u16string texts[] = {u"", u"a", u"POI 12", u"-3.70379", u"Ωmega", u"长城", std::u16string(40, u'z')};
  PoiTable t;
  std::vector<ModelRow> m;
  int focus = -1;
  RowId next_id = 0;
  // op 0–2 inserts (always when the table is empty), 3–4 removes one row, 5–6 writes a cell, 7
  // swaps, 8 selects, focuses and sets a distance, and 9 removes scattered rows.
  for (int step = 0; step < 4000; ++step) {
    const int n = static_cast<int>(m.size());
    const int op = pick(10);
    if (op < 3 || n == 0) {
      // Inserts cluster near the last position, as readers and undo do.
      int pos = n == 0 ? 0 : std::min(n, std::max(0, pick(3) == 0 ? pick(n + 1) : n - pick(3)));
      if (pick(8) == 0) pos = kAppendRow;
      const int at = t.InsertRow(pos);
      // Positions past the end are expected to land at n.
      const int expect = std::min(pos, n);
      ASSERT_EQ(at, expect);
      // A new row has empty cells, a fresh id, distance 0 and no selection. A focus at or below it
      // moves down one.
      m.insert(m.begin() + expect, ModelRow{{}, next_id++, 0, false});
      if (focus >= expect) ++focus;
    } else if (op < 5) {
      const int row = pick(n);
      t.RemoveRow(row);
      m.erase(m.begin() + row);
      // Removing the focused row clears focus, and a focus below the removed row moves up one.
      if (focus == row) focus = -1;
      else if (focus > row) --focus;
    } else if (op < 7) {
      const int row = pick(n), col = pick(kColumnCount);
      const std::u16string& text = texts[pick(7)];
      t.SetCell(row, col, text);
      m[row].cells[col] = text;
    } else if (op == 7) {
      const int a = pick(n), b = pick(n);
      // Only cells are exchanged; each row keeps its id, distance and selection. Swapping a row
      // with itself changes nothing.
      t.SwapCells(a, b);
      if (a != b) {
        std::swap(m[a].cells, m[b].cells);
      }
    } else if (op == 8) {
      const int row = pick(n);
      const bool sel = pick(2);
      t.SetSelected(row, sel);
      m[row].selected = sel;
      t.SetFocused(row);
      focus = row;
      // Using the step number as the distance gives later writes values that differ from earlier
      // ones.
      t.SetDistance(row, step);
      m[row].distance = step;
    } else {
      // Removing a few scattered rows in one pass.
      std::vector<int> gone;
      // Each row goes with chance 1 in 20, and gone is built in ascending order. The model is
      // rebuilt while the old focus index is mapped to its new position, or to -1 if that row
      // went.
      for (int i = 0; i < n; ++i)
        if (pick(20) == 0) gone.push_back(i);
      t.RemoveRows(gone);
      int new_focus = -1;
      std::vector<ModelRow> kept;
      for (int i = 0, k = 0; i < n; ++i) {
        if (k < static_cast<int>(gone.size()) && gone[k] == i) {
          ++k;
          continue;
        }
        if (i == focus) new_focus = static_cast<int>(kept.size());
        kept.push_back(m[i]);
      }
      m.swap(kept);
      focus = new_focus;
    }
    // A full check every 50 steps narrows down where a divergence began without checking every
    // step.
    if (step % 50 == 0) ExpectSame(t, m, focus);
  }
  ExpectSame(t, m, focus);
  // An id beyond every one handed out must map to -1. The rest must map to their current
  // positions, both one at a time and through IndexesOf.
  std::vector<RowId> ids{next_id + 5};  // never given: -1
  for (std::size_t i = 0; i < m.size(); ++i) {
    ASSERT_EQ(t.IndexOf(m[i].id), static_cast<int>(i));
    ids.push_back(m[i].id);
  }
  const std::vector<int> indexes = t.IndexesOf(ids);
  EXPECT_EQ(indexes[0], -1);
  for (std::size_t i = 0; i < m.size(); ++i) ASSERT_EQ(indexes[i + 1], static_cast<int>(i));
}

// d received distance 30 while it was still row 3, before row 1 was removed; after Reorder it must
// carry that value, its selection and the focus to row 1.
TEST(PoiTableTest, ReorderCarriesEverythingOfARow) {
  PoiTable t;
  for (int i = 0; i < 5; ++i) {
    t.InsertRow(kAppendRow);
    t.SetCell(i, kColName, std::u16string(1, static_cast<char16_t>(u'a' + i)));
    t.SetDistance(i, i * 10);
  }
  t.RemoveRow(1);  // leaves a gap inside the buffer: a, c, d, e
  t.SetSelected(2, true);
  t.SetFocused(2);
  const RowId id_of_d = t.IdOf(2);
  t.Reorder({3, 2, 0, 1});  // e, d, a, c
  EXPECT_EQ(t.GetCell(0, kColName), u"e");
  EXPECT_EQ(t.GetCell(1, kColName), u"d");
  EXPECT_EQ(t.GetCell(3, kColName), u"c");
  EXPECT_EQ(t.IdOf(1), id_of_d);
  EXPECT_EQ(t.Distance(1), 30);
  EXPECT_TRUE(t.IsSelected(1));
  EXPECT_EQ(t.FocusedRow(), 1);
  EXPECT_EQ(t.FirstSelected(), 1);
  EXPECT_EQ(t.NextSelected(1), -1);
}

TEST(PoiTableTest, NarrowRowsTakeOneBytePerCharacter) {
  PoiTable narrow, wide;
  for (int i = 0; i < 1000; ++i) {
    narrow.InsertRow(kAppendRow);
    narrow.SetCell(i, kColName, std::u16string(100, u'é'));
    wide.InsertRow(kAppendRow);
    wide.SetCell(i, kColName, std::u16string(100, u'Ω'));
  }
  // é (U+00E9) fits one byte and Ω does not. With 100 characters per row, narrow storage must use
  // at least 90 bytes per row less across 1000 rows.
  EXPECT_LT(narrow.MemoryUsage() + 1000 * 90, wide.MemoryUsage());
  narrow.Clear();
  EXPECT_EQ(narrow.RowCount(), 0);
  // Clear must give back the row storage, leaving under 1000 bytes in use.
  EXPECT_LT(narrow.MemoryUsage(), 1000u);
}

}  // namespace
}  // namespace quill
