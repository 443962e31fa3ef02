#pragma once
// Values kept by row id. A table's ids count up, so the ids alive at one time lie in
// a narrow range above the lowest of them, however many rows the program made
// before: the values sit in a vector from that lowest id, not from id 0.
#include <cstddef>
#include <vector>

#include "core/poi_table.h"
#include "core/poi_types.h"

namespace quill {

// The lowest id of the table's rows (0 for an empty table).
RowId LowestRowId(const PoiTable& table);

template <typename T>
class RowIdTable {
 public:
  explicit RowIdTable(T absent) : absent_(absent) {}

  // Forgets every value; ids below `lowest` are not kept from now on.
  void Reset(RowId lowest) {
    base_ = lowest;
    values_.clear();
  }
  T Get(RowId id) const {
    return id >= base_ && id - base_ < values_.size() ? values_[id - base_] : absent_;
  }
  void Set(RowId id, T value) {
    if (id < base_) return;
    const std::size_t at = id - base_;
    if (at >= values_.size()) values_.resize(at + 1, absent_);
    values_[at] = value;
  }

 private:
  T absent_;
  RowId base_ = 0;
  std::vector<T> values_;
};

}  // namespace quill
