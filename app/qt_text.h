#pragma once
// Conversions between the logic's UTF-16 strings and Qt's, and string-table access.
#include <QString>
#include <string>
#include <string_view>

#include "core/string_table.h"

namespace quill::app {

inline QString Q(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string U(const QString& text) { return text.toStdU16String(); }

// A string-table text as a QString.
inline QString Text(int id) { return Q(LoadText(id)); }

}  // namespace quill::app
