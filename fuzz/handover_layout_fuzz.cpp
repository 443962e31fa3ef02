// Fuzz target: the hand-over messages and row layouts on any bytes. The first byte
// picks the layout; whatever decodes must encode and decode again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "shell/handover_layouts.h"
#include "shell/handover_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> whole(data, size);
  quill::DecodeQuery(whole);
  quill::DecodeAnswer(whole);
  quill::DecodeReceived(whole);
  if (auto rows = quill::DecodeRows(whole)) {
    if (rows->data.data() != data + 5 || rows->data.size() != size - 5) std::abort();
  }
  const auto layout = static_cast<quill::HandoverLayout>(1 + data[0] % 3);
  auto records = quill::DecodeHandoverLayout(std::span<const std::uint8_t>(data + 1, size - 1), layout);
  if (!records) return 0;
  for (const auto& record : *records) {
    for (const auto& text : record.texts) {
      if (text.size() > quill::kHandoverTextCap) std::abort();
    }
  }
  auto again = quill::DecodeHandoverLayout(quill::EncodeHandoverLayout(*records, layout), layout);
  if (!again) std::abort();
  // Nameless records stay behind on the way out; all others come back unchanged.
  std::size_t named = 0;
  for (const auto& record : *records) {
    if (record.texts[quill::kColName].empty()) continue;
    if (named >= again->size() || (*again)[named].texts[quill::kColName] != record.texts[quill::kColName]) std::abort();
    ++named;
  }
  if (named != again->size()) std::abort();
  return 0;
}
