#pragma once
// The device's HTML folder pages read into file lists.
//   ParseDeviceListing(body, mode, kind, listing)  0 or the listing failure message
//   DeviceListing::Contains(list, name)            lookup without case through a folded-name index
//   ReadDeviceRowCells(listing, entry)             the date and size cells that follow a link
//   PassesDeviceErrorRule(first_bytes)             the device's way of saying "no"
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/device_url.h"

namespace quill {

// Index = list of a listing = bit of an AssociatedFileMask = column of the device dialogs.
inline constexpr std::array<std::string_view, 5> kDeviceExtensions = {"ov2", "bmp", "ogg", "rpf", "vif"};
inline constexpr int kDeviceOv2List = 0;
inline constexpr int kDeviceBmpList = 1;
// Captures go into list 1 whatever their extension.
inline constexpr int kDeviceCaptureList = 1;

// A listing page larger than this is not a device's folder page.
inline constexpr std::size_t kDeviceListingCap = 16u << 20;

struct DeviceFileEntry {
  std::u16string name;  // link text without its extension, cleaned
  std::size_t row_tail = 0;  // page offset just past the link's "</a>"
  std::size_t row_end = 0;   // page offset where the next link of the folder starts
};

struct DeviceRowCells {
  std::u16string date;
  std::u16string size;
};

class DeviceListing {
 public:
  // The body decoded from UTF-8; row offsets point into it.
  const std::u16string& page() const { return page_; }
  // Each list holds its files in reverse page order.
  const std::vector<DeviceFileEntry>& list(int index) const { return lists_[index]; }
  bool Contains(int list, std::u16string_view name) const;
  const DeviceFileEntry* Find(int list, std::u16string_view name) const;

 private:
  friend int ParseDeviceListing(std::string_view, DeviceMode, int, DeviceListing&);
  void Clear();
  void Finish();

  std::u16string page_;
  std::array<std::vector<DeviceFileEntry>, 5> lists_;
  std::array<std::unordered_map<std::u16string, std::size_t>, 5> index_;  // folded name -> first in list
};

// Good when it has at least 5 bytes and does not start with "Error" in any letter case.
bool PassesDeviceErrorRule(std::string_view first_bytes);

// Fills `listing` from a folder page; 0, or msg::kDeviceListingFailed for a refused body.
// Links of another shape (no `">` or "</a>", text of 256 characters or more, no or unknown
// extension) are skipped.
int ParseDeviceListing(std::string_view body, DeviceMode mode, int kind, DeviceListing& listing);

DeviceRowCells ReadDeviceRowCells(const DeviceListing& listing, const DeviceFileEntry& entry);

}  // namespace quill
