#pragma once
// What the open-from-device dialog shows and allows, without the widgets: one row per
// POI set of a listing, the Favorites row on top, the sort rules of its columns, which
// buttons a selection enables and the question before a set is deleted.
//   OpenDeviceDialogState state(listing, u"Favorites");
//   state.rows()                       in display order
//   state.ClickHeader(column)          sorts when the list has two sets or more
//   state.AcceptEnabled(row) / DeleteEnabled(row) / DeleteQuestion(row)
//   state.IconWanted(row) / DropIcon(row)   the set's own picture, when the device has one
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_listing.h"

namespace quill {

inline constexpr int kOpenDeviceColumnCount = 7;  // name, date, size, bmp, ogg, rpf, vif
inline constexpr std::uint32_t kFavouritesSortKey = 0x80000000u;

struct OpenDeviceRow {
  std::u16string name;
  std::u16string date;
  std::u16string size;
  std::array<bool, 4> marks{};  // the set has a bmp, ogg, rpf, vif file
  bool favourites = false;
  std::uint32_t sort_key = 0;  // listing order; the Favorites row kFavouritesSortKey
};

class OpenDeviceDialogState {
 public:
  OpenDeviceDialogState(const DeviceListing& listing, std::u16string_view favourites_name);

  const std::vector<OpenDeviceRow>& rows() const { return rows_; }
  // The text of a cell: the three texts, then "√" for marked files.
  std::u16string CellText(int row, int column) const;
  bool favourites_present() const { return favourites_present_; }
  // With fewer than two sets besides Favorites the header does not sort.
  bool header_sorts() const { return header_sorts_; }
  int sort_column() const { return sort_column_; }
  bool ascending() const { return ascending_; }

  // The same column again turns the direction; another keeps it.
  void ClickHeader(int column);

  // `row` is a display row, -1 for none.
  bool AcceptEnabled(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
  bool DeleteEnabled(int row) const { return AcceptEnabled(row) && !rows_[row].favourites; }
  std::u16string DeleteQuestion(int row) const;

  // A set with a bmp file shows that picture; Favorites has a picture of its own.
  bool IconWanted(int row) const { return !rows_[row].favourites && rows_[row].marks[0]; }
  // The picture could not be fetched or read: the row shows the default icon, unmarked.
  void DropIcon(int row) { rows_[row].marks[0] = false; }

 private:
  void Sort();

  std::vector<OpenDeviceRow> rows_;
  bool favourites_present_ = false;
  bool header_sorts_ = false;
  int sort_column_ = 0;
  bool ascending_ = true;
};

}  // namespace quill
