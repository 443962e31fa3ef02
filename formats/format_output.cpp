/*
 * Gives the text and XML writers their shared steps: coordinate cells turned from display form
 * into signed decimal text, UTF-8 output, a string-table text split once at its %s placeholders,
 * and progress that tolerates no reporter.
 */
#include "formats/format_output.h"

#include <algorithm>

#include "core/string_table.h"

#include "core/coordinates.h"
#include "core/text.h"
#include "formats/encoded_line.h"

namespace quill {

std::u16string FileCoordinate(const Document& doc, int row, int column) {
  std::u16string cell = doc.table.GetCell(row, column);
  if (cell.empty()) return cell;
  return DisplayToDecimal(doc.display, cell);
}

PoiTable::StoredText FileCoordinateText(const Document& doc, int row, int column, std::u16string& buffer) {
  // Without degree-minute-second or compass display, the stored text is used as it stands.
  if (!doc.display.dms_format && !doc.display.compass_direction) return doc.table.StoredCell(row, column);
  buffer = FileCoordinate(doc, row, column);
  return TextOf(buffer);
}

bool WriteUtf8(OutputFile& out, std::u16string_view text) {
  const std::string bytes = Utf16ToUtf8(text);
  return out.Write(bytes.data(), bytes.size());
}

// "a%sb%sc" splits into "a", "b" and "c"; a piece with any non-ASCII character gets an empty byte
// form.
RowTemplate::RowTemplate(int text_id) {
  const std::u16string_view text = LoadText(text_id);
  std::size_t from = 0;
  for (std::size_t at = text.find(u"%s"); at != std::u16string_view::npos; at = text.find(u"%s", from)) {
    pieces_.emplace_back(text.substr(from, at - from));
    from = at + 2;
  }
  pieces_.emplace_back(text.substr(from));
  for (const std::u16string& piece : pieces_) {
    std::string& ascii = ascii_pieces_.emplace_back();
    if (std::all_of(piece.begin(), piece.end(), [](char16_t c) { return c < 0x80; })) {
      ascii.assign(piece.begin(), piece.end());
    }
  }
}

// A null progress is ignored.
void ReportProgress(Progress* progress, std::uint64_t total, std::uint64_t current) {
  if (progress != nullptr) progress->ShowProgress(total, current);
}

}  // namespace quill
