// Fuzz target: the device folder page parser on any bytes. The first byte chooses the
// mode and device kind; every entry must point inside the page and be found again by name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/device_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto mode = (data[0] & 1) ? quill::DeviceMode::kCaptures : quill::DeviceMode::kPoiFiles;
  const int kind = 1 + ((data[0] >> 1) & 1);
  std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  quill::DeviceListing listing;
  if (quill::ParseDeviceListing(body, mode, kind, listing) != 0) return 0;
  for (int list = 0; list < 5; ++list) {
    for (const quill::DeviceFileEntry& entry : listing.list(list)) {
      if (entry.name.empty() || entry.name.size() >= 256) std::abort();
      if (entry.row_tail > entry.row_end || entry.row_end > listing.page().size()) std::abort();
      if (!listing.Contains(list, entry.name)) std::abort();
      quill::DeviceRowCells cells = quill::ReadDeviceRowCells(listing, entry);
      if (cells.date.size() >= 64 || cells.size.size() >= 32) std::abort();
    }
  }
  return 0;
}
