#pragma once
// Small steps the text and XML writers share: a coordinate cell as the signed
// decimal text that files carry, text written as UTF-8, and progress.
#include <cstdint>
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
// The same text where the table keeps it, or in `buffer` when the display form
// differs from the file's.
PoiTable::StoredText FileCoordinateText(const Document& doc, int row, int column, std::u16string& buffer);

// Writes text as UTF-8; false when the write failed.
bool WriteUtf8(OutputFile& out, std::u16string_view text);

// A string-table text whose placeholders are all %s, split once, so that a writer
// fills it for every row without reading the text again.
class RowTemplate {
 public:
  explicit RowTemplate(int text_id);
  // Puts the text out with arguments in place of its placeholders, in order:
  // `piece(text, ascii)` for the texts around the placeholders (`ascii` is the text
  // narrowed to bytes when it is ASCII, else empty), `arg(i)` for the first
  // `arg_count` placeholders; the others stay empty.
  template <typename PieceFn, typename ArgFn>
  void Expand(std::size_t arg_count, PieceFn&& piece, ArgFn&& arg) const {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (i > 0 && i <= arg_count) arg(i - 1);
      piece(std::u16string_view(pieces_[i]), std::string_view(ascii_pieces_[i]));
    }
  }

 private:
  std::vector<std::u16string> pieces_;  // the text around its placeholders
  std::vector<std::string> ascii_pieces_;
};

void ReportProgress(Progress* progress, std::uint64_t total, std::uint64_t current);

inline std::string_view AsChars(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quill
