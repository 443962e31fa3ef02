// Fuzz target: the clipboard row block decoder on any bytes, in both layouts. Any
// program may offer a block under our format names. A block that decodes must encode
// to one that decodes to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editing/clipboard_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (quill::BlockLayout layout : {quill::BlockLayout::FiveTexts, quill::BlockLayout::RouteEditor}) {
    const auto records = quill::DecodeBlock(bytes, layout);
    if (!records) continue;
    const auto again = quill::DecodeBlock(quill::EncodeBlock(*records, layout), layout);
    if (!again || again->size() != records->size()) std::abort();
    for (std::size_t r = 0; r < records->size(); ++r)
      for (int c = 0; c < quill::kDataColumnCount; ++c)
        if ((*again)[r].texts[c] != (*records)[r].texts[c]) std::abort();
  }
  return 0;
}
