/*
 * Substring search over table cells and UTF-16 text, exact or with Unicode case folding. The
 * constructor folds the needle once and fills a 256-entry table for code points below 256. Fold
 * uses that table and calls FoldWide only above it, so each comparison folds just the searched
 * unit. Matches sends a stored cell, narrow or wide, through Contains, and Find scans a UTF-16
 * view from a given index.
 */
#include "editing/text_matcher.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

namespace quill {

TextMatcher::TextMatcher(std::u16string_view needle, bool match_case) : match_case_(match_case) {
  // When case matters the table is the identity, so Fold returns each unit unchanged.
  for (int c = 0; c < 256; ++c)
    latin1_[c] = match_case ? static_cast<char16_t>(c) : static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  needle_.reserve(needle.size());
  for (char16_t c : needle) needle_.push_back(Fold(c));
}

char16_t TextMatcher::FoldWide(char16_t c) const {
  // Surrogates stay as they are: a pair folds to itself for our purpose.
  if (match_case_ || (c >= 0xD800 && c <= 0xDFFF)) return c;
  const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  // A fold that lands outside the BMP cannot fit in one unit, so the unit is kept as it is.
  return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

template <typename Unit>
bool TextMatcher::Contains(const Unit* units, std::size_t length) const {
  const std::size_t m = needle_.size();
  if (m == 0 || length < m) return false;
  const char16_t first = needle_[0];
  for (std::size_t i = 0; i + m <= length; ++i) {
    // Unit is a byte for narrow cells or a char16_t for wide ones; either is folded as a code unit
    // before comparing.
    if (Fold(units[i]) != first) continue;
    std::size_t k = 1;
    while (k < m && Fold(units[i + k]) == needle_[k]) ++k;
    if (k == m) return true;
  }
  return false;
}

bool TextMatcher::Matches(const PoiTable::StoredText& cell) const {
  const std::size_t length = std::min<std::size_t>(cell.length, kMaxCellRead);
  if (!cell.wide) return Contains(cell.bytes, length);
  // Wide cells need not be aligned for char16_t.
  char16_t units[kMaxCellRead];
  // The stack buffer is aligned for char16_t, and length is capped at kMaxCellRead, so 2 * length
  // bytes always fit.
  std::memcpy(units, cell.bytes, 2 * length);
  return Contains(units, length);
}

std::size_t TextMatcher::Find(std::u16string_view text, std::size_t from) const {
  const std::size_t m = needle_.size();
  if (m == 0) return std::u16string_view::npos;
  // When from is past text.size() - m, the loop never runs and npos is returned.
  for (std::size_t i = from; i + m <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < m && Fold(text[i + k]) == needle_[k]) ++k;
    if (k == m) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace quill
