// quillmap-cli dump FILE: the rows, one line each, five tab-separated cells in UTF-8.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "core/text.h"

namespace quill::cli {

int RunDump(const Args& args) {
  if (args.size() != 1) return Usage();
  Document doc;
  if (int err = OpenDocumentFile(args[0], doc, Settings{})) {
    PrintMessage(err, args[0]);
    return 1;
  }
  std::string out;
  const int rows = doc.table.RowCount();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kDataColumnCount; ++column) {
      if (column) out.push_back('\t');
      out += Utf16ToUtf8(doc.table.GetCell(row, column));
    }
    out.push_back('\n');
    if (out.size() > (1 << 20)) {
      WriteStdout(out);
      out.clear();
    }
  }
  WriteStdout(out);
  return 0;
}

}  // namespace quill::cli
