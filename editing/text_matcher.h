#pragma once
// Substring search in cell texts, with or without regard to case. The needle is
// folded once; cells are searched where the table keeps them, without copies.
#include <array>
#include <string>
#include <string_view>

#include "core/poi_table.h"

namespace quill {

class TextMatcher {
 public:
  TextMatcher(std::u16string_view needle, bool match_case);

  // An empty needle matches nothing.
  bool empty() const { return needle_.empty(); }
  // Whether the cell's first 255 characters contain the needle.
  bool Matches(const PoiTable::StoredText& cell) const;
  // Index of the first occurrence at or after `from`, or npos.
  std::size_t Find(std::u16string_view text, std::size_t from) const;
  std::size_t size() const { return needle_.size(); }

 private:
  char16_t Fold(char16_t c) const { return c < 256 ? latin1_[c] : FoldWide(c); }
  char16_t FoldWide(char16_t c) const;
  template <typename Unit>
  bool Contains(const Unit* units, std::size_t length) const;

  std::u16string needle_;  // folded unless case matters
  bool match_case_;
  std::array<char16_t, 256> latin1_{};
};

}  // namespace quill
