#pragma once
// Texts of the status bar's counts and clock parts.
#include <string>

namespace quill {

// "  POI  %d - %d / %d  ": current row + 1 (0 when none), selected rows, rows.
std::u16string StatusCountsText(int current_row, int selected, int rows);

// "  AM 9:05  ". The separator is a space during the first half of each second when
// the font draws a space as wide as a colon, so the colon blinks without moving the text.
std::u16string StatusClockText(int hour24, int minute, bool first_half_of_second, bool space_as_wide_as_colon);

// The text shown for a recent file in the status bar: the path shortened with an
// ellipsis in its middle to at most `max_chars` characters.
std::u16string ShortenPathMiddle(const std::u16string& path, std::size_t max_chars);

}  // namespace quill
