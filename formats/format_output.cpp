#include "formats/format_output.h"

#include "core/coordinates.h"
#include "core/text.h"

namespace quill {

std::u16string FileCoordinate(const Document& doc, int row, int column) {
  std::u16string cell = doc.table.GetCell(row, column);
  if (cell.empty()) return cell;
  return DisplayToDecimal(doc.display, cell);
}

bool WriteUtf8(OutputFile& out, std::u16string_view text) {
  const std::string bytes = Utf16ToUtf8(text);
  return out.Write(bytes.data(), bytes.size());
}

void ReportProgress(Progress* progress, std::uint64_t total, std::uint64_t current) {
  if (progress != nullptr) progress->ShowProgress(total, current);
}

}  // namespace quill
