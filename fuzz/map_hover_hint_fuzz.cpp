// Fuzz target: the hover texts of the map page (any text the page's links carry),
// read as UTF-16 code units. Whatever comes back is the text itself or a hint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/map_hover_hint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const auto shown = quill::MapHoverStatus(text);
  if (shown && shown->empty()) std::abort();
  return 0;
}
