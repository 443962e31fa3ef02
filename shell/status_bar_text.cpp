/*
 * Builds the status bar's count and clock strings through FormatText, and shortens long paths by
 * keeping their start and end around an ellipsis.
 */
#include "shell/status_bar_text.h"

#include "core/string_table.h"

namespace quill {

std::u16string StatusCountsText(int current_row, int selected, int rows) {
  // Adding 1 makes row 0 show as 1; each number is widened to long long for FormatText.
  return FormatText(u"  %s  %d - %d / %d  ", {LoadText(msg::kStatusPoi), static_cast<long long>(current_row + 1),
                                              static_cast<long long>(selected), static_cast<long long>(rows)});
}

std::u16string StatusClockText(int hour24, int minute, bool first_half_of_second, bool space_as_wide_as_colon) {
  char16_t half = hour24 < 12 ? u'A' : u'P';
  // Hours 0 and 12 both show as 12, so hour 0 gives 12 AM and hour 13 gives 1 PM.
  int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  char16_t separator = first_half_of_second && space_as_wide_as_colon ? u' ' : u':';
  return FormatText(u"  %cM %u%c%.2u  ", {static_cast<long long>(half), static_cast<long long>(hour12),
                                          static_cast<long long>(separator), static_cast<long long>(minute)});
}

std::u16string ShortenPathMiddle(const std::u16string& path, std::size_t max_chars) {
  if (path.size() <= max_chars || max_chars < 5) return path;
  // Example: max_chars 10 keeps 7 characters, 3 from the start and 4 from the end.
  std::size_t keep = max_chars - 3;
  std::size_t head = keep / 2;
  std::size_t tail = keep - head;
  return path.substr(0, head) + u"..." + path.substr(path.size() - tail);
}

}  // namespace quill
