#pragma once
// Finds the row a page message names by its five values through a hash, so a message
// never scans the table. Built on first use in one pass, then kept up to date from
// the document's changes: a changed or new row is re-hashed when next asked, and a
// candidate is always checked against the row's cells, so a stale entry never matches.
//
//   MapRowIndex index(doc);            // listens to doc until it goes
//   int row = index.Find(fields);      // first matching row in table order, or -1
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document.h"
#include "online/map_row_ids.h"

namespace quill {

class MapRowIndex : public DocumentListener {
 public:
  explicit MapRowIndex(Document& doc);
  ~MapRowIndex() override;
  MapRowIndex(const MapRowIndex&) = delete;
  MapRowIndex& operator=(const MapRowIndex&) = delete;

  // `values` holds at least the five values: name, lng, lat, phone, comment.
  int Find(const std::vector<std::u16string>& values);
  // The index of a row id, or -1; positions are found again in one pass after rows moved.
  int RowOf(RowId id);
  // Drops everything (a new page; the table may have been replaced).
  void Reset();

  void BeforeRowChange(int row) override;
  void CellChanged(int row, int column) override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowsExchanged(int a, int b) override;
  void RowIdentityMoved(int from, int to) override;
  void RowsReordered() override;
  void CoordinateFormChanged() override;

 private:
  void Dirty(int row);
  void Build();
  void Update();
  void Add(int row);

  Document& doc_;
  bool built_ = false;
  bool positions_valid_ = false;
  std::unordered_multimap<std::uint64_t, RowId> by_values_;
  std::vector<RowId> dirty_;
  RowIdTable<int> position_of_id_{-1};
};

// The hash of five values as the page and the messages carry them.
std::uint64_t MarkerValuesHash(std::u16string_view name, std::string_view lng, std::string_view lat,
                               std::u16string_view phone, std::u16string_view comment);

}  // namespace quill
