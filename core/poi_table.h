#pragma once
// The rows of the open document, stored compactly: a million rows must fit in well
// under 160 MiB. Each row keeps its five data cells and its distance text in one
// block, one byte per character when every character is below U+0100 and two
// bytes otherwise. This class applies no cell rules and records no undo: the row
// operations (row_operations.h) do that on top of it.
//
// Rows sit in a gap buffer: inserting or removing next to the previous insert or
// removal costs O(1), so deleting a run of rows one by one (and undoing that, which
// re-inserts them in reverse order) stays linear even for a million rows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/large_memory.h"
#include "core/poi_types.h"

namespace quill {

// The cells of a row taken out of the table, in the table's own compact form. The
// journal keeps deleted rows (and undone inserts) this way, so deleting and
// restoring a row moves one pointer instead of copying texts.
class RowCells {
 public:
  RowCells() = default;
  ~RowCells();
  RowCells(RowCells&& other) noexcept;
  RowCells& operator=(RowCells&& other) noexcept;
  RowCells(const RowCells&) = delete;
  RowCells& operator=(const RowCells&) = delete;

  // Reading an absent cell gives an empty text.
  std::u16string Cell(int column) const;
  bool AllEmpty() const { return data_ == nullptr; }

 private:
  friend class PoiTable;
  std::uint8_t* data_ = nullptr;
};

class PoiTable {
 public:
  PoiTable();
  ~PoiTable();
  PoiTable(PoiTable&&) noexcept;
  PoiTable& operator=(PoiTable&&) noexcept;
  PoiTable(const PoiTable&) = delete;
  PoiTable& operator=(const PoiTable&) = delete;

  int RowCount() const;
  void Clear();
  void Reserve(std::size_t rows);

  // Cells. Reading an absent cell gives an empty text.
  std::u16string GetCell(int row, int column) const;
  // Same, into a buffer the caller reuses (no allocation once it is large enough).
  void ReadCell(int row, int column, std::u16string& out) const;
  // Whether the cell's text is exactly `text` (no copy).
  bool CellEquals(int row, int column, std::u16string_view text) const;
  bool CellEmpty(int row, int column) const;
  std::size_t CellLength(int row, int column) const;
  // A cell's characters as the table keeps them, for writers that copy many rows:
  // one byte each, or two in native byte order when `wide`. Valid until the row
  // changes.
  struct StoredText {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    bool wide = false;
  };
  StoredText StoredCell(int row, int column) const;
  // Stores the text as given (callers cut it to the column's limit; anything past
  // 255 units is dropped here).
  void SetCell(int row, int column, std::u16string_view text);
  // Stores the five data cells at once (one allocation).
  void SetDataCells(int row, const std::u16string_view (&cells)[kDataColumnCount]);
  // The block a row holding these five data cells (and no distance text) would get,
  // made without a table: a reader may build rows on another thread and insert them
  // with InsertRow(position, RowCells&&).
  static RowCells BuildRowCells(const std::u16string_view (&cells)[kDataColumnCount]);

  // Inserts an empty, unselected row; a position past the end appends. Returns its
  // index. Ids count up from 0 and wrap after 2^31 rows inserted in one table.
  int InsertRow(int position);
  void RemoveRow(int row);
  // Inserts `count` empty rows at `position` (past the end appends); returns the first index.
  int InsertRows(int position, int count);
  // Removes a row and hands back its cells (an invalid row gives empty cells).
  RowCells ExtractRow(int row);
  // Inserts an unselected row holding `cells` (the distance text included); returns its index.
  int InsertRow(int position, RowCells&& cells);
  // Removes many rows in one pass; indexes ascending, each valid.
  void RemoveRows(const std::vector<int>& ascending_indexes);
  // Exchanges the five data cells and the distance text of two rows; ids,
  // RowDistance, selection and focus stay with the positions.
  void SwapCells(int a, int b);
  // Exchanges the ids of two rows; with SwapCells a row moves and keeps its id.
  void SwapIds(int a, int b);
  // Puts the rows in a new order: new_order[i] is the old index of the row that
  // goes to index i. Everything of a row (cells, id, distance, selection) travels.
  void Reorder(const std::vector<int>& new_order);

  RowId IdOf(int row) const;
  // -1 when no row has that id. A scan: for many ids use IndexesOf.
  int IndexOf(RowId id) const;
  // The index of each id (or -1), in one pass over the rows.
  std::vector<int> IndexesOf(const std::vector<RowId>& ids) const;

  std::int32_t Distance(int row) const;
  void SetDistance(int row, std::int32_t value);

  // Selection and focus.
  bool IsSelected(int row) const;
  void SetSelected(int row, bool selected);
  void SelectAll(bool selected);
  int SelectedCount() const;
  int FirstSelected() const;             // -1 when none
  int NextSelected(int after) const;     // first selected index > after, or -1
  std::vector<int> SelectedRows() const; // ascending
  int FocusedRow() const;                // -1 when none
  void SetFocused(int row);              // -1 clears the focus

  // Bytes held by the rows (for the memory benchmark).
  std::size_t MemoryUsage() const;

 private:
  struct Row;
  std::size_t Physical(int row) const;
  Row& At(int row);
  const Row& At(int row) const;
  void MoveGap(std::size_t position);
  void CloseGap();  // makes rows_[0, RowCount()) contiguous
  void GrowGap(std::size_t at_least);
  bool ResizeInPlace(Row& r, int column, std::u16string_view text);
  void ReplaceBlock(Row& r, std::uint8_t* built);

  // rows_[gap_begin_, gap_end_) is free space; every other slot is a row.
  LargeVector<Row> rows_;
  std::size_t gap_begin_ = 0;
  std::size_t gap_end_ = 0;
  std::size_t block_bytes_ = 0;
  RowId next_id_ = 0;
  int selected_count_ = 0;
  int focused_ = -1;
};

}  // namespace quill
