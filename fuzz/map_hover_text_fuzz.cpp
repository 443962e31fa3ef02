// Fuzz target: the hover texts of the map page (any text the page's links carry),
// read as UTF-16 code units, several in a row through one state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/map_hover_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  quill::MapHoverTexts hover;
  for (int call = 0; call < 8; ++call) {
    const quill::MapHoverText shown = hover.For(text);
    if (shown.show && shown.text.empty()) std::abort();
  }
  return 0;
}
