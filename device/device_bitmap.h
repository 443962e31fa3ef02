#pragma once
// Bitmaps from the device: their headers often carry a wrong file size or image size,
// which some readers refuse. RepairDeviceBitmap sets both from the bytes themselves
// after checking that they are a bitmap of a sane size.
//   if (RepairDeviceBitmap(bytes)) load(bytes)
#include <string>

namespace quill {

// Largest width or height a device picture is taken with.
inline constexpr int kLargestDeviceBitmapSide = 4096;

// False, bytes untouched, for anything that is not a "BM" file with a whole header and
// a width and height (height either sign) between 1 and 4096.
bool RepairDeviceBitmap(std::string& bytes);

}  // namespace quill
