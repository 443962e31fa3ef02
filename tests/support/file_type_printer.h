#pragma once
// Failing comparisons of file types name the type rather than dumping its bytes.
// Every test that compares file types includes this, so gtest prints them one way.
#include <ostream>

#include "formats/file_types.h"

namespace quill {

inline void PrintTo(const FileType& type, std::ostream* os) {
  *os << "format " << static_cast<int>(type.format) << " encoding " << static_cast<int>(type.encoding)
      << (type.variant ? "" : " (encoding not known)");
}

}  // namespace quill
