// quillmap-cli info FILE: the document state an open leaves.
#include <string>

#include "cli/cli_files.h"
#include "cli/commands.h"
#include "formats/ov2_mark.h"

namespace quill::cli {

// Opens with default settings, not a user's file, and prints four "name: value" lines: the kind as
// a number, the row count, compact as 1 or 0, and the mark's name.
int RunInfo(const Args& args) {
  if (args.size() != 1) return Usage();
  Document doc;
  if (int err = OpenDocumentFile(args[0], doc, Settings{})) {
    PrintMessage(err, args[0]);
    return 1;
  }
  // Each name sits at the index KindOfMark gives for that mark.
  static const char* const kMarkNames[] = {"none", "program", "camera", "other"};
  std::string out;
  out += "kind: " + std::to_string(static_cast<int>(doc.kind)) + "\n";
  out += "rows: " + std::to_string(doc.table.RowCount()) + "\n";
  out += std::string("compact: ") + (doc.compact_records ? "1" : "0") + "\n";
  out += std::string("mark: ") + kMarkNames[static_cast<int>(KindOfMark(doc.mark_record))] + "\n";
  WriteStdout(out);
  return 0;
}

}  // namespace quill::cli
