#pragma once
// A clipboard in memory: what was set in one call is what is offered, as the system
// clipboard does; `broken` makes every call fail as a clipboard owned by someone else.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace quill::testing {

class MemoryClipboard : public Clipboard {
 public:
  bool HasFormat(std::u16string_view format) override { return blocks.count(std::u16string(format)) != 0; }
  bool HasText() override { return text.has_value(); }
  std::optional<std::vector<std::uint8_t>> Get(std::u16string_view format) override {
    if (broken) return std::nullopt;
    auto it = blocks.find(std::u16string(format));
    if (it == blocks.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::u16string> GetText() override {
    if (broken) return std::nullopt;
    return text.value_or(std::u16string());
  }
  bool SetBlockAndText(std::u16string_view format, std::vector<std::uint8_t> block,
                       std::u16string_view new_text) override {
    if (broken) return false;
    blocks.clear();
    blocks[std::u16string(format)] = std::move(block);
    text = std::u16string(new_text);
    return true;
  }
  bool SetText(std::u16string_view new_text) override {
    if (broken) return false;
    blocks.clear();
    text = std::u16string(new_text);
    return true;
  }

  std::map<std::u16string, std::vector<std::uint8_t>> blocks;
  std::optional<std::u16string> text;
  bool broken = false;
};

}  // namespace quill::testing
