#pragma once
// The settings file keeps colours as Windows colour values (0x00BBGGRR).
#include <QColor>
#include <cstdint>

#include "core/settings.h"

namespace quill::app {

inline QColor QColorFromRgb(std::uint32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
inline std::uint32_t RgbFromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

}  // namespace quill::app
