/*
 * Finds a table row from a page message's five marker values through a hash multimap from values
 * to row ids. The document callbacks only record dirty row ids or mark row positions stale. Update
 * re-hashes the dirty rows at the next Find, and Find checks each candidate against the row's
 * current cells, erasing entries that no longer match. RowOf rebuilds the id-to-position table in
 * one pass after rows moved. Build hashes the whole table on first use and after Reset.
 */
#include "online/map_row_index.h"

#include "core/text.h"
#include "online/map_marker_values.h"

namespace quill {
namespace {

// FNV-1a over the units of each value, with a separator no value holds.
class ValuesHasher {
 public:
  // The 0xFFFF after each value keeps value boundaries apart, so ("ab", "c") and ("a", "bc") hash
  // differently.
  template <typename Text>
  void Add(const Text& text) {
    for (auto unit : text) Mix(static_cast<std::uint16_t>(unit));
    Mix(0xFFFF);
  }
  std::uint64_t value() const { return h_; }

 private:
  void Mix(std::uint16_t unit) {
    h_ ^= unit;
    h_ *= 1099511628211ULL;
  }
  std::uint64_t h_ = 14695981039346656037ULL;
};

}  // namespace

// Add and Find must hash the values in this same order; lng and lat go in as UTF-8 bytes, so Find
// converts the message's UTF-16 texts first.
std::uint64_t MarkerValuesHash(std::u16string_view name, std::string_view lng, std::string_view lat,
                               std::u16string_view phone, std::u16string_view comment) {
  ValuesHasher h;
  h.Add(name);
  h.Add(lng);
  h.Add(lat);
  h.Add(phone);
  h.Add(comment);
  return h.value();
}

// The destructor removes this listener from `doc_`, so the document has to outlive the index.
MapRowIndex::MapRowIndex(Document& doc) : doc_(doc) { doc_.listeners.Add(static_cast<DocumentListener*>(this)); }

MapRowIndex::~MapRowIndex() { doc_.listeners.Remove(static_cast<DocumentListener*>(this)); }

void MapRowIndex::Reset() {
  built_ = false;
  positions_valid_ = false;
  by_values_.clear();
  dirty_.clear();
  position_of_id_.Reset(0);
}

// Before Build nothing is recorded, since Build hashes every row anyway. The row's id is kept
// rather than its position, so a later move still re-hashes the right row.
void MapRowIndex::Dirty(int row) {
  if (built_ && row >= 0 && row < doc_.table.RowCount()) dirty_.push_back(doc_.table.IdOf(row));
}

// The same id may be recorded twice; that is harmless, because Add skips an id already filed under
// its key.
void MapRowIndex::BeforeRowChange(int row) { Dirty(row); }
void MapRowIndex::CellChanged(int row, int column) { Dirty(row); }
void MapRowIndex::RowInserted(int row) {
  positions_valid_ = false;
  Dirty(row);
}
// Nothing is marked dirty here: the removed row's entry stays until Find sees RowOf return -1 and
// erases it.
void MapRowIndex::RowRemoved(int row) { positions_valid_ = false; }
void MapRowIndex::RowsExchanged(int a, int b) {
  positions_valid_ = false;
  Dirty(a);
  Dirty(b);
}
void MapRowIndex::RowIdentityMoved(int from, int to) {
  positions_valid_ = false;
  Dirty(to);
}
void MapRowIndex::RowsReordered() { positions_valid_ = false; }
// Every coordinate cell was rewritten; the values the page knows stay the same, but a
// row whose text no longer parses the same would be missed.
void MapRowIndex::CoordinateFormChanged() { Reset(); }

// Ids below the table's lowest id or past the last one set give -1.
int MapRowIndex::RowOf(RowId id) {
  if (!positions_valid_) {
    const int count = doc_.table.RowCount();
    position_of_id_.Reset(LowestRowId(doc_.table));
    for (int row = 0; row < count; ++row) position_of_id_.Set(doc_.table.IdOf(row), row);
    positions_valid_ = true;
  }
  return position_of_id_.Get(id);
}

// Rows for which MarkerValuesOf gives nothing are not indexed. A row whose values changed gets a
// new key, and its old entry is left for Find to erase.
void MapRowIndex::Add(int row) {
  const std::optional<MarkerValues> v = MarkerValuesOf(doc_, row);
  if (!v) return;
  const std::uint64_t key = MarkerValuesHash(v->name, v->lng, v->lat, v->phone, v->comment);
  const RowId id = doc_.table.IdOf(row);
  auto [first, last] = by_values_.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (it->second == id) return;
  by_values_.emplace(key, id);
}

void MapRowIndex::Build() {
  Reset();
  built_ = true;
  const int count = doc_.table.RowCount();
  by_values_.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) Add(row);
}

// A dirty id whose row is gone (RowOf gives -1) is dropped.
void MapRowIndex::Update() {
  if (!built_) {
    Build();
    return;
  }
  for (RowId id : dirty_)
    if (const int row = RowOf(id); row >= 0) Add(row);
  dirty_.clear();
}

int MapRowIndex::Find(const std::vector<std::u16string>& values) {
  if (values.size() < 5) return -1;
  Update();
  const std::string lng = Utf16ToUtf8(values[1]), lat = Utf16ToUtf8(values[2]);
  const std::uint64_t key = MarkerValuesHash(values[0], lng, lat, values[3], values[4]);
  int found = -1;
  auto [first, last] = by_values_.equal_range(key);
  // Of several matching rows the lowest index wins: ids at rows 7 and 3 with equal values give 3.
  for (auto it = first; it != last;) {
    const int row = RowOf(it->second);
    const std::optional<MarkerValues> v = row >= 0 ? MarkerValuesOf(doc_, row) : std::nullopt;
    const bool same = v && v->name == values[0] && v->lng == lng && v->lat == lat && v->phone == values[3] &&
                      v->comment == values[4];
    if (!same) {
      // The row went or changed since it was hashed.
      it = by_values_.erase(it);
      continue;
    }
    if (found < 0 || row < found) found = row;
    ++it;
  }
  return found;
}

}  // namespace quill
