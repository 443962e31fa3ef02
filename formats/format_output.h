#pragma once
// Small steps the text and XML writers share: a coordinate cell as the signed
// decimal text that files carry, text written as UTF-8, and progress.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_reader.h"
#include "core/document.h"
#include "core/progress.h"
#include "formats/output_file.h"

namespace quill {

// A coordinate cell as plain signed decimal degrees ("" for an empty cell).
std::u16string FileCoordinate(const Document& doc, int row, int column);

// Writes text as UTF-8; false when the write failed.
bool WriteUtf8(OutputFile& out, std::u16string_view text);
// The same through `buffer`, which a writer keeps for all its rows.
bool WriteUtf8(OutputFile& out, std::u16string_view text, std::string& buffer);

// A string-table text whose placeholders are all %s, split once, so that a writer
// fills it for every row without reading the text again.
class RowTemplate {
 public:
  explicit RowTemplate(int text_id);
  // Appends the text with `args` in place of its placeholders, in order; a
  // placeholder without an argument stays empty.
  void AppendTo(std::u16string& out, std::initializer_list<std::u16string_view> args) const;

 private:
  std::vector<std::u16string> pieces_;  // the text around its placeholders
};

void ReportProgress(Progress* progress, std::uint64_t total, std::uint64_t current);

inline std::string_view AsChars(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quill
