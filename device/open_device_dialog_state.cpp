/*
 * Builds the open-from-device dialog's rows from a listing's ov2 list and marks, for each set,
 * which associated files the listing also holds. It then keeps the rows sorted by the clicked
 * column. The constructor moves the Favorites row to the front, and every sort leaves it out, so
 * it stays first. The other rows carry their listing position as sort_key, and the date column
 * sorts by that key.
 */
#include "device/open_device_dialog_state.h"

#include <algorithm>
#include <cstdlib>

#include "core/sorting.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/device_names.h"

namespace quill {
namespace {

// The check mark shown in file-mark cells.
constexpr char16_t kMarkText[] = u"\u221a";

// A size cell as bytes: "1.5 KB" is 1536, "2 MB" 2097152; text without a number is 0.
double SizeValue(std::u16string_view text) {
  std::string ascii;
  // Non-ASCII units become spaces, so strtod reads only the leading ASCII number.
  for (char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : ' ';
  double value = std::strtod(ascii.c_str(), nullptr);
  // Any k or K scales the value by 1024, and any m or M by 1048576. "2 MB" gives 2 × 1048576.
  if (ascii.find_first_of("kK") != std::string::npos) value *= 1024;
  if (ascii.find_first_of("mM") != std::string::npos) value *= 1048576;
  return value;
}

// Ascending comparison of two rows by a column, negative when `a` goes first.
int CompareRows(const OpenDeviceRow& a, const OpenDeviceRow& b, int column) {
  switch (column) {
    case 0: return CompareNatural(a.name, b.name);
    case 1: return a.sort_key < b.sort_key ? -1 : a.sort_key > b.sort_key ? 1 : 0;
    case 2: {
      const double x = SizeValue(a.size), y = SizeValue(b.size);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    // Columns 3 to 6 map to marks 0 to 3. In ascending order an unmarked set comes before a marked
    // one.
    default: return static_cast<int>(a.marks[column - 3]) - static_cast<int>(b.marks[column - 3]);
  }
}

}  // namespace

OpenDeviceDialogState::OpenDeviceDialogState(const DeviceListing& listing, std::u16string_view favourites_name) {
  const auto& sets = listing.list(kDeviceOv2List);
  rows_.reserve(sets.size());
  std::uint32_t next_key = 0;
  for (const DeviceFileEntry& entry : sets) {
    OpenDeviceRow row;
    row.name = entry.name;
    // Index 0 of kDeviceExtensions is the ov2 list itself, so the marks start at extension 1.
    for (int i = 1; i < static_cast<int>(kDeviceExtensions.size()); ++i) row.marks[i - 1] = listing.Contains(i, entry.name);
    DeviceRowCells cells = ReadDeviceRowCells(listing, entry);
    row.date = std::move(cells.date);
    row.size = std::move(cells.size);
    // Only the first set matching the favourites name becomes the Favorites row. Later matches
    // stay ordinary rows.
    if (!favourites_present_ && SameDeviceName(entry.name, favourites_name)) {
      row.favourites = true;
      row.sort_key = kFavouritesSortKey;
      favourites_present_ = true;
      rows_.insert(rows_.begin(), std::move(row));
    } else {
      row.sort_key = next_key++;
      rows_.push_back(std::move(row));
    }
  }
  // Favorites is not counted: Favorites plus one set gives 1, so the header does not sort.
  header_sorts_ = rows_.size() - (favourites_present_ ? 1 : 0) >= 2;
  if (header_sorts_) Sort();
}

std::u16string OpenDeviceDialogState::CellText(int row, int column) const {
  const OpenDeviceRow& r = rows_[row];
  switch (column) {
    case 0: return r.name;
    case 1: return r.date;
    case 2: return r.size;
    default: return r.marks[column - 3] ? kMarkText : u"";
  }
}

void OpenDeviceDialogState::ClickHeader(int column) {
  if (!header_sorts_ || column < 0 || column >= kOpenDeviceColumnCount) return;
  if (column == sort_column_) {
    ascending_ = !ascending_;
  } else {
    sort_column_ = column;
  }
  Sort();
}

void OpenDeviceDialogState::Sort() {
  const int column = sort_column_;
  const bool ascending = ascending_;
  // Favorites stays on top in either direction.
  auto first = rows_.begin() + (favourites_present_ && rows_.front().favourites ? 1 : 0);
  // stable_sort keeps equal rows in their current order, so the previous sort decides ties.
  std::stable_sort(first, rows_.end(), [column, ascending](const OpenDeviceRow& a, const OpenDeviceRow& b) {
    const int order = CompareRows(a, b, column);
    return ascending ? order < 0 : order > 0;
  });
}

std::u16string OpenDeviceDialogState::DeleteQuestion(int row) const {
  std::u16string question(LoadText(msg::kDeviceDeleteQuestion));
  // Appends each associated file the set has, each one preceded by " | ".
  for (int i = 0; i < 4; ++i) {
    if (rows_[row].marks[i]) question += u" | " + ToU16(kDeviceExtensions[i + 1]);
  }
  return question;
}

}  // namespace quill
