/*
 * Stores each row's six cells in one variable-size block: a flags byte, six length bytes, then the
 * characters of all cells packed one byte each, or two when any character reaches U+0100. Rows
 * live in a gap-buffered array reached through Physical, so a logical index skips the free slots.
 * MoveGap shifts rows across the gap before inserts and removals, and CloseGap makes the rows
 * contiguous for whole-table passes. A cell write tries an overwrite of equal size, then
 * ResizeInPlace, and otherwise rebuilds the block with BuildBlock from CellSources that read old
 * cells or new text. block_bytes_ follows each block that is replaced, freed, extracted or
 * adopted, so MemoryUsage stays current.
 */
#include "core/poi_table.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "core/row_block_arena.h"

namespace quill {

namespace {

// Block layout: byte 0 holds flags, bytes 1..6 are the lengths of the six cells,
// then the cells' characters in column order.
constexpr std::size_t kHeader = 1 + kColumnCount;
constexpr std::uint8_t kWideFlag = 0x01;   // characters take two bytes
// The block was cut from the row block arena (exactly its contents' size) rather
// than taken from the heap.
constexpr std::uint8_t kArenaFlag = 0x02;
// Ids are always masked with the complement of this bit, so an id never sets the selection mark
// that shares its word.
constexpr std::uint32_t kSelectedBit = 0x80000000u;
// Each cell's length is kept in one header byte, so a cell holds at most 255 units; SetCell and
// DataCellSources cut texts to this.
constexpr std::size_t kMaxUnits = 255;

// One cell's characters as a block is built: either from an old block or from text.
struct CellSource {
  const std::uint8_t* bytes = nullptr;  // old block's characters
  bool bytes_wide = false;
  const char16_t* text = nullptr;       // new text
  // Units to copy, already cut to kMaxUnits when the source is new text.
  std::size_t length = 0;

  // Text wins when set; otherwise the old block is read in its own width. The memcpy matters
  // because the header is 7 bytes, so a wide cell starts at an odd offset and a direct char16_t
  // read would be unaligned.
  char16_t Unit(std::size_t i) const {
    if (text) return text[i];
    if (!bytes_wide) return bytes[i];
    char16_t c;
    std::memcpy(&c, bytes + 2 * i, 2);
    return c;
  }
  // True when the built block must be wide. For text, OR-ing every unit gives a value of 0x100 or
  // more exactly when some unit does: units 0x41 and 0x100 give 0x141.
  bool AnyWide() const {
    if (text) {
      // No early exit: the whole text is usually narrow and this loop vectorises.
      const char16_t* t = text;
      const std::size_t n = length;
      char16_t all = 0;
      for (std::size_t i = 0; i < n; ++i) all |= t[i];
      return all >= 0x100;
    }
    // A narrow block holds nothing above U+00FF. A wide block may still hold only narrow units in
    // this cell, so it is scanned.
    if (!bytes_wide) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (Unit(i) >= 0x100) return true;
    return false;
  }
};

// These helpers accept a null block; Len then gives 0, so a row without a block reads as six empty
// cells.
bool IsWide(const std::uint8_t* d) { return d && (d[0] & kWideFlag); }
bool InArena(const std::uint8_t* d) { return d && (d[0] & kArenaFlag); }
std::size_t Len(const std::uint8_t* d, int column) { return d ? d[1 + column] : 0; }

// The offset is the header plus the earlier cells' lengths times the width. Example: in a narrow
// block with lengths 3 and 2 first, column 2 starts at 7 + 3 + 2 = 12. d must not be null.
const std::uint8_t* CellBytes(const std::uint8_t* d, int column) {
  const std::size_t w = IsWide(d) ? 2 : 1;
  std::size_t offset = kHeader;
  for (int c = 0; c < column; ++c) offset += d[1 + c] * w;
  return d + offset;
}

CellSource SourceOf(const std::uint8_t* d, int column) {
  CellSource s;
  // A null block gives an empty source, so rebuilding a row that has no block sees six empty
  // cells.
  if (!d) return s;
  s.bytes = CellBytes(d, column);
  s.bytes_wide = IsWide(d);
  s.length = Len(d, column);
  return s;
}

// The bytes the header says the block uses.
std::size_t ContentSize(const std::uint8_t* d) {
  std::size_t total = 0;
  for (int c = 0; c < kColumnCount; ++c) total += d[1 + c];
  // Example: a wide block whose cells hold 10 units in all takes 7 + 20 = 27 bytes.
  return kHeader + total * (IsWide(d) ? 2 : 1);
}

// The bytes a block holds from the system's memory.
std::size_t HeldBytes(std::uint8_t* d) {
  if (!d) return 0;
  // Arena blocks are cut to their exact content size. Heap blocks count the allocator's usable
  // size, which may be larger than the size asked for.
  return InArena(d) ? ContentSize(d) : malloc_usable_size(d);
}

void FreeBlock(std::uint8_t* d) {
  // The arena must be told the block's size, which comes from the header. The header therefore has
  // to match the contents whenever a block is freed.
  if (InArena(d)) FreeRowBlock(d, ContentSize(d));
  else std::free(d);
}

// Rows being built take arena blocks: a row with no block yet, or whose block is
// the last one this thread cut. An edit of an older row goes to the heap instead,
// so edits never leave holes in the arena (its space is not reused until a whole
// chunk is free).
bool BuildsInArena(const std::uint8_t* d) { return !d || (InArena(d) && IsNewestRowBlock(d, ContentSize(d))); }

// Builds a block from six sources; nullptr when every cell is empty.
std::uint8_t* BuildBlock(const CellSource (&cells)[kColumnCount], bool in_arena) {
  std::size_t total = 0;
  bool wide = false;
  for (const CellSource& c : cells) {
    total += c.length;
    // The first nonempty cell with a unit at or above U+0100 makes the whole block wide, and later
    // cells are not scanned.
    if (!wide && c.length) wide = c.AnyWide();
  }
  // A row whose cells are all empty keeps no block at all.
  if (total == 0) return nullptr;
  const std::size_t w = wide ? 2 : 1;
  const std::size_t size = kHeader + total * w;
  // When the arena gives nothing, the heap is used and the arena flag stays clear, so FreeBlock
  // later calls free.
  std::uint8_t* d = in_arena ? AllocateRowBlock(size) : nullptr;
  std::uint8_t flags = d ? kArenaFlag : 0;
  if (!d) d = static_cast<std::uint8_t*>(std::malloc(size));
  if (!d) throw std::bad_alloc();
  d[0] = flags | (wide ? kWideFlag : 0);
  std::uint8_t* out = d + kHeader;
  for (int col = 0; col < kColumnCount; ++col) {
    const CellSource& c = cells[col];
    d[1 + col] = static_cast<std::uint8_t>(c.length);
    if (c.length == 0) continue;
    // There are four copy cases. An old cell of the same width is copied byte for byte. New text
    // goes into a wide block unit for unit. New text goes into a narrow block as low bytes, which
    // is valid because AnyWide found no unit above U+00FF. An old cell of the other width is
    // converted unit by unit.
    if (!c.text && c.bytes_wide == wide) {
      std::memcpy(out, c.bytes, c.length * w);
    } else if (c.text && wide) {
      std::memcpy(out, c.text, c.length * 2);
    } else if (c.text) {
      // Locals: stores through `out` could otherwise change `c` as far as the
      // compiler knows, which keeps it from vectorising.
      const char16_t* t = c.text;
      const std::size_t n = c.length;
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(t[i]);
    } else if (wide) {
      for (std::size_t i = 0; i < c.length; ++i) {
        char16_t u = c.Unit(i);
        std::memcpy(out + 2 * i, &u, 2);
      }
    } else {
      for (std::size_t i = 0; i < c.length; ++i) out[i] = static_cast<std::uint8_t>(c.Unit(i));
    }
    out += c.length * w;
  }
  return d;
}

// The five data cells' sources from texts, each cut to the block's limit.
void DataCellSources(const std::u16string_view (&texts)[kDataColumnCount], CellSource (&cells)[kColumnCount]) {
  // cells[kColDistance] is left alone: SetDataCells copies the row's old distance text into it,
  // and BuildRowCells leaves it empty.
  for (int c = 0; c < kDataColumnCount; ++c)
    cells[c] = CellSource{nullptr, false, texts[c].data(), std::min(texts[c].size(), kMaxUnits)};
}

}  // namespace

struct PoiTable::Row {
  std::uint8_t* data;   // owned block, nullptr when every cell is empty
  std::uint32_t id_sel; // RowId, top bit = selected
  // The numeric distance, kept apart from the distance text cell; a new row starts at 0.
  std::int32_t distance;
};

// Replaces one cell of a block whose width stays the same, growing the block in
// place (realloc, or the arena's newest block) instead of building a new one:
// readers fill a row cell by cell, and this keeps that to one copy of the row's tail.
bool PoiTable::ResizeInPlace(Row& r, int column, std::u16string_view text) {
  // r.data must not be null. A false result makes SetCell rebuild the block. That happens when the
  // width would change, when the row would become empty, or when an arena block is not the newest
  // or cannot grow.
  const bool wide = IsWide(r.data);
  bool text_wide = false;
  for (char16_t c : text) text_wide |= c >= 0x100;
  if (text_wide && !wide) return false;
  // A narrow text in a wide block may let the block narrow: leave that to a rebuild.
  if (wide && !text_wide) return false;
  const std::size_t w = wide ? 2 : 1;
  std::size_t total = 0;
  for (int c = 0; c < kColumnCount; ++c) total += r.data[1 + c];
  const std::size_t old_len = r.data[1 + column];
  // Example: a narrow block with lengths 3,2,0,0,0,0 (total 5, size 12). Setting column 0 to 4
  // units gives new_total 6 and new_size 13, with offset 7 and tail 12 - 7 - 3 = 2.
  const std::size_t new_total = total - old_len + text.size();
  // An empty row must end up with no block, which only the rebuild through BuildBlock produces.
  if (new_total == 0) return false;
  const std::size_t offset = static_cast<std::size_t>(CellBytes(r.data, column) - r.data);
  const std::size_t old_size = kHeader + total * w;
  const std::size_t tail = old_size - offset - old_len * w;
  const std::size_t new_size = kHeader + new_total * w;
  std::uint8_t* d = r.data;
  const bool in_arena = InArena(d);
  if (in_arena) {
    // Older arena blocks keep their size: a rebuild moves the row to the heap.
    if (!IsNewestRowBlock(d, old_size)) return false;
    // Growing comes before the memmove, since a longer cell shifts the tail past the old end.
    if (new_size > old_size && !ResizeRowBlock(d, old_size, new_size)) return false;
  } else {
    const std::size_t usable = malloc_usable_size(d);
    // A heap block is only reallocated when its usable size is too small. A shrink keeps the same
    // allocation, so its count in block_bytes_ stays the same.
    if (new_size > usable) {
      auto* grown = static_cast<std::uint8_t*>(std::realloc(d, new_size));
      if (!grown) throw std::bad_alloc();
      d = grown;
      // The change is counted by usable size, matching how HeldBytes measures heap blocks.
      block_bytes_ += malloc_usable_size(d) - usable;
    }
  }
  // memmove, because the tail's old and new places overlap whenever the cell changes length.
  std::memmove(d + offset + text.size() * w, d + offset + old_len * w, tail);
  if (wide) std::memcpy(d + offset, text.data(), text.size() * 2);
  else
    for (std::size_t i = 0; i < text.size(); ++i) d[offset + i] = static_cast<std::uint8_t>(text[i]);
  // The length byte is written after the move, since the offsets above were computed from the old
  // lengths.
  d[1 + column] = static_cast<std::uint8_t>(text.size());
  if (in_arena) {
    // Shrinks only after the move: the bytes past the new end were still read.
    if (new_size < old_size) ResizeRowBlock(d, old_size, new_size);
    block_bytes_ += new_size;
    block_bytes_ -= old_size;
  }
  r.data = d;
  return true;
}

void PoiTable::ReplaceBlock(Row& r, std::uint8_t* built) {
  // The old block's share is taken before it is freed, because HeldBytes reads the live block's
  // header or allocation. built may be null for an all-empty row.
  block_bytes_ -= HeldBytes(r.data);
  FreeBlock(r.data);
  r.data = built;
  block_bytes_ += HeldBytes(built);
}

RowCells::~RowCells() { FreeBlock(data_); }
RowCells::RowCells(RowCells&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
// The self-assignment guard keeps a block from being freed and then kept.
RowCells& RowCells::operator=(RowCells&& other) noexcept {
  if (this != &other) {
    FreeBlock(data_);
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

// A column out of range gives an empty text, like an absent cell.
std::u16string RowCells::Cell(int column) const {
  std::u16string out;
  if (column < 0 || column >= kColumnCount) return out;
  const CellSource s = SourceOf(data_, column);
  out.resize(s.length);
  for (std::size_t i = 0; i < s.length; ++i) out[i] = s.Unit(i);
  return out;
}

PoiTable::PoiTable() = default;
PoiTable::~PoiTable() { Clear(); }
// The moved-from table is left empty, so its destructor frees nothing. Its next_id_ is not reset.
PoiTable::PoiTable(PoiTable&& o) noexcept
    : rows_(std::move(o.rows_)),
      gap_begin_(o.gap_begin_),
      gap_end_(o.gap_end_),
      block_bytes_(o.block_bytes_),
      next_id_(o.next_id_),
      selected_count_(o.selected_count_),
      focused_(o.focused_) {
  o.rows_.clear();
  o.gap_begin_ = o.gap_end_ = 0;
  o.block_bytes_ = 0;
  o.selected_count_ = 0;
  o.focused_ = -1;
}
PoiTable& PoiTable::operator=(PoiTable&& o) noexcept {
  if (this != &o) {
    // Clear frees this table's own blocks before it takes over the other's.
    Clear();
    rows_ = std::move(o.rows_);
    gap_begin_ = o.gap_begin_;
    gap_end_ = o.gap_end_;
    block_bytes_ = o.block_bytes_;
    next_id_ = o.next_id_;
    selected_count_ = o.selected_count_;
    focused_ = o.focused_;
    o.rows_.clear();
    o.gap_begin_ = o.gap_end_ = 0;
    o.block_bytes_ = 0;
    o.selected_count_ = 0;
    o.focused_ = -1;
  }
  return *this;
}

// The row count is the number of slots minus the gap's width.
int PoiTable::RowCount() const { return static_cast<int>(rows_.size() - (gap_end_ - gap_begin_)); }

// Rows before the gap map to their own slot; later rows skip the gap's width. Example: with the
// gap at [3,7), row 2 is slot 2 and row 3 is slot 7.
std::size_t PoiTable::Physical(int row) const {
  const auto r = static_cast<std::size_t>(row);
  return r < gap_begin_ ? r : r + (gap_end_ - gap_begin_);
}
PoiTable::Row& PoiTable::At(int row) { return rows_[Physical(row)]; }
const PoiTable::Row& PoiTable::At(int row) const { return rows_[Physical(row)]; }

// position must not exceed RowCount. Moving the gap left shifts the n rows before it to its far
// end, and moving right shifts the n rows after it to its start. Example: gap [5,8) moved to 2
// shifts rows 2..4 into slots 5..7, leaving the gap at [2,5).
void PoiTable::MoveGap(std::size_t position) {
  const std::size_t gap = gap_end_ - gap_begin_;
  if (position < gap_begin_) {
    const std::size_t n = gap_begin_ - position;
    std::memmove(&rows_[gap_end_ - n], &rows_[position], n * sizeof(Row));
  } else if (position > gap_begin_) {
    const std::size_t n = position - gap_begin_;
    std::memmove(&rows_[gap_begin_], &rows_[gap_end_], n * sizeof(Row));
  }
  gap_begin_ = position;
  gap_end_ = position + gap;
}

void PoiTable::CloseGap() {
  // With the gap at the end, the rows occupy slots 0..RowCount-1 in order.
  MoveGap(static_cast<std::size_t>(RowCount()));
}

void PoiTable::GrowGap(std::size_t at_least) {
  const std::size_t gap = gap_end_ - gap_begin_;
  if (gap >= at_least) return;
  const std::size_t count = static_cast<std::size_t>(RowCount());
  // The capacity is at least 16, at least double the array, and at least large enough for the
  // wanted free slots, so repeated inserts grow the array only rarely.
  std::size_t capacity = std::max<std::size_t>({16, rows_.size() * 2, count + at_least});
  LargeVector<Row> grown(capacity, Row{nullptr, 0, 0});
  const std::size_t tail = rows_.size() - gap_end_;
  if (gap_begin_) std::memcpy(grown.data(), rows_.data(), gap_begin_ * sizeof(Row));
  // Rows after the gap go to the end of the new array, so all new space joins the gap. Example: 10
  // slots, gap [4,6), at_least 5 gives capacity 20, tail 4 in slots 16..19, and gap [4,16).
  if (tail) std::memcpy(grown.data() + capacity - tail, rows_.data() + gap_end_, tail * sizeof(Row));
  gap_end_ = capacity - tail;
  rows_.swap(grown);
}

void PoiTable::Clear() {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (i < gap_begin_ || i >= gap_end_) FreeBlock(rows_[i].data);
  // Swapping with an empty vector releases the storage, where clear would keep it.
  LargeVector<Row>().swap(rows_);
  gap_begin_ = gap_end_ = 0;
  block_bytes_ = 0;
  selected_count_ = 0;
  focused_ = -1;
}

// Moving the gap to the end first means the slots added by resize join the gap. A smaller request
// changes nothing.
void PoiTable::Reserve(std::size_t rows) {
  const auto count = static_cast<std::size_t>(RowCount());
  if (rows <= count) return;
  MoveGap(count);
  if (rows_.size() < rows) {
    rows_.resize(rows, Row{nullptr, 0, 0});
    gap_end_ = rows_.size();
  }
}

std::u16string PoiTable::GetCell(int row, int column) const {
  std::u16string out;
  ReadCell(row, column, out);
  return out;
}

// Reuses out's capacity. Narrow cells are widened byte by byte, and wide ones are copied as they
// are.
void PoiTable::ReadCell(int row, int column, std::u16string& out) const {
  out.clear();
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return;
  const CellSource s = SourceOf(At(row).data, column);
  if (s.length == 0) return;
  out.resize(s.length);
  char16_t* o = out.data();
  if (s.bytes_wide) {
    std::memcpy(o, s.bytes, s.length * 2);
  } else {
    for (std::size_t i = 0; i < s.length; ++i) o[i] = s.bytes[i];
  }
}

bool PoiTable::CellEquals(int row, int column, std::u16string_view text) const {
  // A cell out of range reads as empty, so it equals only the empty text.
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return text.empty();
  const CellSource s = SourceOf(At(row).data, column);
  if (s.length != text.size()) return false;
  for (std::size_t i = 0; i < s.length; ++i)
    if (s.Unit(i) != text[i]) return false;
  return true;
}

bool PoiTable::CellEmpty(int row, int column) const { return CellLength(row, column) == 0; }

std::size_t PoiTable::CellLength(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return 0;
  return Len(At(row).data, column);
}

PoiTable::StoredText PoiTable::StoredCell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return {};
  const CellSource s = SourceOf(At(row).data, column);
  return {s.bytes, s.length, s.bytes_wide};
}

void PoiTable::SetCell(int row, int column, std::u16string_view text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return;
  Row& r = At(row);
  const std::size_t length = std::min(text.size(), kMaxUnits);
  // Same length and width: overwrite in place (distance texts, edits of equal size).
  if (r.data && Len(r.data, column) == length && length) {
    bool text_wide = false;
    for (std::size_t i = 0; i < length; ++i) text_wide |= text[i] >= 0x100;
    // Only a matching width is overwritten here. Otherwise the block falls through to a resize or
    // rebuild, so its width flag can change.
    if (IsWide(r.data) && text_wide) {
      // CellBytes hands back a const pointer, but the block is this row's own.
      std::memcpy(const_cast<std::uint8_t*>(CellBytes(r.data, column)), text.data(), length * 2);
      return;
    }
    if (!IsWide(r.data) && !text_wide) {
      auto* out = const_cast<std::uint8_t*>(CellBytes(r.data, column));
      for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(text[i]);
      return;
    }
  }
  // With no block and an empty text, there is nothing to change.
  if (!r.data && length == 0) return;
  if (r.data && ResizeInPlace(r, column, text.substr(0, length))) return;
  CellSource cells[kColumnCount];
  for (int c = 0; c < kColumnCount; ++c) cells[c] = SourceOf(r.data, c);
  cells[column] = CellSource{nullptr, false, text.data(), length};
  // BuildBlock copies from the old block before ReplaceBlock frees it, so this order is required.
  ReplaceBlock(r, BuildBlock(cells, BuildsInArena(r.data)));
}

void PoiTable::SetDataCells(int row, const std::u16string_view (&texts)[kDataColumnCount]) {
  if (row < 0 || row >= RowCount()) return;
  Row& r = At(row);
  CellSource cells[kColumnCount];
  DataCellSources(texts, cells);
  cells[kColDistance] = SourceOf(r.data, kColDistance);
  // The row's distance text is carried over from the old block into the rebuilt one.
  ReplaceBlock(r, BuildBlock(cells, BuildsInArena(r.data)));
}

RowCells PoiTable::BuildRowCells(const std::u16string_view (&texts)[kDataColumnCount]) {
  CellSource cells[kColumnCount];
  DataCellSources(texts, cells);
  RowCells out;
  // A row built without a table always asks the arena first.
  out.data_ = BuildBlock(cells, true);
  return out;
}

int PoiTable::InsertRow(int position) { return InsertRows(position, 1); }

// The position is clamped to 0..RowCount. A count of zero or less inserts nothing and returns the
// clamped position.
int PoiTable::InsertRows(int position, int count) {
  const int rows = RowCount();
  if (position < 0) position = 0;
  if (position > rows) position = rows;
  if (count <= 0) return position;
  GrowGap(static_cast<std::size_t>(count));
  // GrowGap keeps the gap's position, so the gap is moved to the insert point only after it is
  // wide enough.
  MoveGap(static_cast<std::size_t>(position));
  for (int i = 0; i < count; ++i) {
    // New rows fill the gap from its front. Ids wrap to 31 bits: after 0x7FFFFFFF the next id is
    // 0.
    rows_[gap_begin_++] = Row{nullptr, next_id_ & ~kSelectedBit, 0};
    next_id_ = (next_id_ + 1) & ~kSelectedBit;
  }
  if (focused_ >= position) focused_ += count;
  return position;
}

void PoiTable::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // Moving the gap to the row leaves that row in slot gap_end_, right after the gap. Widening the
  // gap by one then drops it.
  MoveGap(static_cast<std::size_t>(row));
  Row& r = rows_[gap_end_];
  if (r.id_sel & kSelectedBit) --selected_count_;
  block_bytes_ -= HeldBytes(r.data);
  FreeBlock(r.data);
  r.data = nullptr;
  ++gap_end_;
  if (focused_ == row) focused_ = -1;
  else if (focused_ > row) --focused_;
}

RowCells PoiTable::ExtractRow(int row) {
  RowCells cells;
  if (row < 0 || row >= RowCount()) return cells;
  Row& r = At(row);
  // The block leaves the count here, and its pointer is cleared, so RemoveRow neither frees nor
  // counts it again.
  block_bytes_ -= HeldBytes(r.data);
  cells.data_ = r.data;
  r.data = nullptr;
  RemoveRow(row);
  return cells;
}

int PoiTable::InsertRow(int position, RowCells&& cells) {
  const int row = InsertRows(position, 1);
  Row& r = At(row);
  r.data = cells.data_;
  cells.data_ = nullptr;
  // The adopted block's bytes join the count.
  block_bytes_ += HeldBytes(r.data);
  return row;
}

void PoiTable::RemoveRows(const std::vector<int>& ascending_indexes) {
  if (ascending_indexes.empty()) return;
  // This is one compacting pass: kept rows slide down to `out`, and listed rows are freed. The
  // inner while skips repeated indexes. Example: with 5 rows and indexes {1,3}, rows 0, 2 and 4
  // end at 0, 1 and 2, and a focus on old row 4 becomes 2. A focus on a removed row becomes -1.
  CloseGap();
  const std::size_t count = static_cast<std::size_t>(RowCount());
  std::size_t out = 0, k = 0;
  int new_focus = -1;
  for (std::size_t i = 0; i < count; ++i) {
    if (k < ascending_indexes.size() && static_cast<std::size_t>(ascending_indexes[k]) == i) {
      while (k < ascending_indexes.size() && static_cast<std::size_t>(ascending_indexes[k]) == i) ++k;
      if (rows_[i].id_sel & kSelectedBit) --selected_count_;
      block_bytes_ -= HeldBytes(rows_[i].data);
      FreeBlock(rows_[i].data);
      continue;
    }
    if (static_cast<int>(i) == focused_) new_focus = static_cast<int>(out);
    rows_[out++] = rows_[i];
  }
  // The vacated slots are reset and become the gap, which runs to the array's end.
  for (std::size_t i = out; i < count; ++i) rows_[i] = Row{nullptr, 0, 0};
  focused_ = new_focus;
  gap_begin_ = out;
  gap_end_ = rows_.size();
}

void PoiTable::SwapCells(int a, int b) {
  const int rows = RowCount();
  if (a < 0 || b < 0 || a >= rows || b >= rows || a == b) return;
  // Only the block pointers move, so block_bytes_ is unchanged.
  std::swap(At(a).data, At(b).data);
}

void PoiTable::SwapIds(int a, int b) {
  const int rows = RowCount();
  if (a < 0 || b < 0 || a >= rows || b >= rows || a == b) return;
  std::uint32_t& x = At(a).id_sel;
  std::uint32_t& y = At(b).id_sel;
  const std::uint32_t id_x = x & ~kSelectedBit;
  // Each row keeps its own selection bit while the id bits are exchanged.
  x = (x & kSelectedBit) | (y & ~kSelectedBit);
  y = (y & kSelectedBit) | id_x;
}

void PoiTable::Reorder(const std::vector<int>& new_order) {
  const int rows = RowCount();
  // new_order is expected to be a permutation of 0..rows-1. After CloseGap the gap is [rows,
  // size), and the slots of moved past rows stay empty, so the swapped-in array keeps that gap.
  if (static_cast<int>(new_order.size()) != rows) return;
  CloseGap();
  LargeVector<Row> moved(rows_.size(), Row{nullptr, 0, 0});
  int new_focus = -1;
  for (int i = 0; i < rows; ++i) {
    const int from = new_order[i];
    moved[i] = rows_[from];
    if (from == focused_) new_focus = i;
  }
  rows_.swap(moved);
  focused_ = new_focus;
}

RowId PoiTable::IdOf(int row) const {
  // An invalid row gives 0, the same value as the first id a table hands out.
  if (row < 0 || row >= RowCount()) return 0;
  return At(row).id_sel & ~kSelectedBit;
}

int PoiTable::IndexOf(RowId id) const {
  const int rows = RowCount();
  for (int i = 0; i < rows; ++i)
    if ((At(i).id_sel & ~kSelectedBit) == id) return i;
  return -1;
}

std::vector<int> PoiTable::IndexesOf(const std::vector<RowId>& ids) const {
  // Each id gets one map entry, which starts at -1 and stays so when no row holds the id.
  std::unordered_map<RowId, int> where;
  where.reserve(ids.size());
  for (RowId id : ids) where.emplace(id, -1);
  const int rows = RowCount();
  for (int i = 0; i < rows; ++i) {
    auto it = where.find(At(i).id_sel & ~kSelectedBit);
    if (it != where.end()) it->second = i;
  }
  std::vector<int> out;
  out.reserve(ids.size());
  for (RowId id : ids) out.push_back(where[id]);
  return out;
}

std::int32_t PoiTable::Distance(int row) const {
  // An invalid row reads as DistanceUnknown.
  if (row < 0 || row >= RowCount()) return DistanceUnknown;
  return At(row).distance;
}

void PoiTable::SetDistance(int row, std::int32_t value) {
  if (row < 0 || row >= RowCount()) return;
  At(row).distance = value;
}

bool PoiTable::IsSelected(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  return (At(row).id_sel & kSelectedBit) != 0;
}

void PoiTable::SetSelected(int row, bool selected) {
  if (row < 0 || row >= RowCount()) return;
  Row& r = At(row);
  const bool was = (r.id_sel & kSelectedBit) != 0;
  if (was == selected) return;
  if (selected) {
    r.id_sel |= kSelectedBit;
    ++selected_count_;
  } else {
    r.id_sel &= ~kSelectedBit;
    --selected_count_;
  }
}

void PoiTable::SelectAll(bool selected) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Gap slots are skipped, and the count is set directly instead of per row.
    if (i >= gap_begin_ && i < gap_end_) continue;
    if (selected) rows_[i].id_sel |= kSelectedBit;
    else rows_[i].id_sel &= ~kSelectedBit;
  }
  selected_count_ = selected ? RowCount() : 0;
}

int PoiTable::SelectedCount() const { return selected_count_; }

int PoiTable::FirstSelected() const { return NextSelected(-1); }

int PoiTable::NextSelected(int after) const {
  // With nothing selected, the scan is skipped.
  if (selected_count_ == 0) return -1;
  const int rows = RowCount();
  // The max with 0 lets any negative `after` start at row 0.
  for (int i = std::max(after + 1, 0); i < rows; ++i)
    if (At(i).id_sel & kSelectedBit) return i;
  return -1;
}

std::vector<int> PoiTable::SelectedRows() const {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(selected_count_));
  for (int i = NextSelected(-1); i >= 0; i = NextSelected(i)) out.push_back(i);
  return out;
}

int PoiTable::FocusedRow() const { return focused_; }

// An index out of range clears the focus instead of being kept.
void PoiTable::SetFocused(int row) { focused_ = (row >= 0 && row < RowCount()) ? row : -1; }

std::size_t PoiTable::MemoryUsage() const {
  // The array's whole capacity counts, gap slots included, plus the bytes held by every block.
  return sizeof(*this) + rows_.capacity() * sizeof(Row) + block_bytes_;
}

}  // namespace quill
