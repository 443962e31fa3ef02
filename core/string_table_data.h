#pragma once
// The texts themselves, sorted by id (generated into string_table_data.cpp).
#include <cstddef>

namespace quill {

struct StringEntry {
  int id;
  const char16_t* text;
};

extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;
extern const StringEntry kMenuTexts[];
extern const std::size_t kMenuTextsSize;

}  // namespace quill
