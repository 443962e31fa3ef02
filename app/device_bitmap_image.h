#pragma once
// A picture from the device as Qt draws it: read, mended, then decoded as BMP only.
#include <QImage>
#include <filesystem>

namespace quill::app {

// Null when the file cannot be read or is not a sane bitmap.
QImage LoadDeviceBitmap(const std::filesystem::path& file);

}  // namespace quill::app
