/*
 * Orders table rows by one column and applies that order to the document. SortedOrder builds a
 * permutation of row indexes with a stable sort: coordinates compare as parsed numbers, distances
 * as integers, and every other column by ICU sort keys computed once in TextKeys, with code units
 * breaking ties. SortTable can record the permutation in an undo step, then ApplyRowOrder reorders
 * the table, finds the base row again and notifies observers. CompareNatural uses the same
 * collator for single comparisons.
 */
#include "core/sorting.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/row_operations.h"

namespace quill {

namespace {

// Natural order through ICU: numeric collation compares digit runs as numbers, and
// secondary strength ignores case but keeps accents apart, close to what Windows
// users see in Explorer. Spanish rules put "ñ" after "n".
UCollator* NaturalCollator() {
  // Built once on first use; a null collator makes every caller fall back to plain code-unit
  // order.
  static UCollator* collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("es", &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      c = ucol_open("", &status);
    }
    if (U_FAILURE(status)) return static_cast<UCollator*>(nullptr);
    ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setStrength(c, UCOL_SECONDARY);
    return c;
  }();
  return collator;
}

int CompareUnits(std::u16string_view a, std::u16string_view b) {
  // Turns the compare result into exactly -1, 0 or 1, so the result can be multiplied by a
  // direction sign.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Sort keys of one text column, in one buffer: a million rows stay a few allocations.
class TextKeys {
 public:
  // The key of row i is bytes_[offsets_[i], offsets_[i + 1]), so offsets_ ends with rows + 1
  // entries. Rows beyond `rows` have no key.
  TextKeys(const PoiTable& table, int column, int rows) {
    offsets_.reserve(static_cast<std::size_t>(rows) + 1);
    std::u16string text;
    std::vector<std::uint8_t> key(512);
    UCollator* collator = NaturalCollator();
    for (int i = 0; i < rows; ++i) {
      offsets_.push_back(bytes_.size());
      table.ReadCell(i, column, text);
      if (!collator) {
        // No collation data: plain code units (each as two bytes, high first).
        for (char16_t c : text) {
          bytes_.push_back(static_cast<std::uint8_t>(c >> 8));
          bytes_.push_back(static_cast<std::uint8_t>(c));
        }
        continue;
      }
      const auto length = static_cast<int32_t>(text.size());
      int32_t n = ucol_getSortKey(collator, text.data(), length, key.data(), static_cast<int32_t>(key.size()));
      // When the buffer is too small, ucol_getSortKey returns the length it needs; the buffer
      // grows to that length and the key is fetched again.
      if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(n));
        n = ucol_getSortKey(collator, text.data(), length, key.data(), n);
      }
      bytes_.insert(bytes_.end(), key.begin(), key.begin() + std::max(n, 0));
    }
    offsets_.push_back(bytes_.size());
  }

  int Compare(int a, int b) const {
    const std::size_t la = offsets_[a + 1] - offsets_[a], lb = offsets_[b + 1] - offsets_[b];
    // Compares the common prefix first; on equal prefixes the shorter key sorts first, so keys
    // "AB" and "ABC" give -1.
    const int c = std::memcmp(bytes_.data() + offsets_[a], bytes_.data() + offsets_[b], std::min(la, lb));
    if (c != 0) return c < 0 ? -1 : 1;
    return la < lb ? -1 : (la > lb ? 1 : 0);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> offsets_;
};

// The sorted order of the rows: order[i] is the present index of the row that goes to i.
std::vector<int> SortedOrder(const Document& doc, int column, bool ascending) {
  const PoiTable& table = doc.table;
  const int rows = table.RowCount();
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  if (rows < 2) return order;

  // The temporary base row stays first in both directions.
  auto first = order.begin();
  if (doc.base_is_temporary) {
    const int pinned = column == kColDistance ? FindBaseRow(doc) : 0;
    // rotate moves the pinned entry to the front and shifts those before it back by one: pinned 3
    // turns 0,1,2,3 into 3,0,1,2. A negative pinned index leaves no row pinned and the sort covers
    // all rows.
    if (pinned > 0) std::rotate(order.begin(), order.begin() + pinned, order.begin() + pinned + 1);
    if (pinned >= 0) ++first;
  }
  const int sign = ascending ? 1 : -1;

  if (column == kColLng || column == kColLat) {
    // Empty cells first (last when descending); among themselves they keep their order.
    std::vector<double> value(static_cast<std::size_t>(rows));
    std::vector<char> empty(static_cast<std::size_t>(rows));
    std::u16string text;
    for (int i = 0; i < rows; ++i) {
      table.ReadCell(i, column, text);
      empty[i] = text.empty();
      value[i] = text.empty() ? 0 : ParseCoordinate(text);
    }
    std::stable_sort(first, order.end(), [&](int a, int b) {
      int c;
      // An empty cell gives -1 against a filled one. The sign then flips this for descending
      // order, so empty cells come last in that case.
      if (empty[a] || empty[b]) c = empty[a] == empty[b] ? 0 : (empty[a] ? -1 : 1);
      else c = value[a] < value[b] ? -1 : (value[a] > value[b] ? 1 : 0);
      return sign * c < 0;
    });
  } else if (column == kColDistance) {
    std::stable_sort(first, order.end(), [&](int a, int b) {
      const std::int64_t da = table.Distance(a), db = table.Distance(b);
      // Compares the distances directly in both directions; equal distances keep their order
      // because the sort is stable.
      return ascending ? da < db : db < da;
    });
  } else {
    const TextKeys keys(table, column, rows);
    std::u16string ta, tb;
    std::stable_sort(first, order.end(), [&](int a, int b) {
      int c = keys.Compare(a, b);
      // Equal collation keys, such as "a" and "A" at secondary strength, fall back to code units.
      // Distinct texts therefore never tie, and the order does not depend on the order the rows
      // had before.
      if (c == 0) {
        table.ReadCell(a, column, ta);
        table.ReadCell(b, column, tb);
        c = CompareUnits(ta, tb);
      }
      return sign * c < 0;
    });
  }
  return order;
}

}  // namespace

int CompareNatural(std::u16string_view a, std::u16string_view b) {
  if (UCollator* collator = NaturalCollator()) {
    const UCollationResult r = ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                            static_cast<int32_t>(b.size()));
    // Only a collator tie reaches the code-unit comparison, so "A" sorts before "a" because 0x41
    // is less than 0x61.
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  }
  return CompareUnits(a, b);
}

void ApplyRowOrder(Document& doc, const std::vector<int>& order) {
  doc.table.Reorder(order);
  if (doc.base_row >= 0) {
    // The row indexes have changed, so the base row's index is looked up again before distances
    // that depend on row neighbours are recomputed.
    doc.base_row = FindBaseRow(doc);
    if (doc.display.adjacent_distances) RefreshDistances(doc, -1, true);
  }
  doc.changes().RowsReordered();
}

void SortTable(Document& doc, int column, bool ascending, bool record) {
  // A column out of range does nothing: no undo step is recorded and no observer is told.
  if (column < 0 || column >= kColumnCount) return;
  const int rows = doc.table.RowCount();
  UndoNode* node = nullptr;
  if (record) {
    // The undo step is opened before the table changes, so it records the row count and identities
    // from before the sort.
    doc.journal.SetState(JournalState::NewStep);
    node = RecordCommandChange(doc, UndoKind::SortRows, rows);
    if (node) {
      node->sort_column = column;
      node->sort_ascending = ascending;
      node->sort_map.resize(static_cast<std::size_t>(rows));
      for (int i = 0; i < rows; ++i) node->sort_map[i] = doc.table.IdOf(i);
    }
  }
  const std::vector<int> order = SortedOrder(doc, column, ascending);
  if (node)
    for (int i = 0; i < rows; ++i) node->sort_map[order[i]] = i;
  doc.current_column = column;
  doc.sort_ascending = ascending;
  ApplyRowOrder(doc, order);
  doc.changes().SortMarkChanged(column, ascending);
}

}  // namespace quill
