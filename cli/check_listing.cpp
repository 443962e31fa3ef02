/*
 * Drives a CheckRun from Start through Continue for as long as each step yields a group, deleting
 * nothing, and writes one tab-separated line per item of each group. The group number restarts at
 * 1 whenever the pass changes, the row is printed 1-based from found_at_row, and the distance
 * column is filled only in the near pass, with "base" for the item whose distance is BaseRowMark.
 */
#include "cli/check_listing.h"

#include <string>
#include <vector>

#include "core/text.h"
#include "editing/check_run.h"

namespace quill {

void ListCheckGroups(Document& doc, const CheckPoisOptions& options, std::FILE* out) {
  static const char* const kPassNames[] = {"similar", "near", "empty"};
  CheckRun run(doc, options);
  int group = 0;
  CheckPass pass = CheckPass::EmptyCoordinates;
  std::string text;
  for (CheckOutcome o = run.Start(nullptr); o == CheckOutcome::Group; o = run.Continue(nullptr)) {
    if (run.pass() != pass) group = 0;
    pass = run.pass();
    ++group;
    const std::vector<CheckItem>& items = run.items();
    text.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += kPassNames[static_cast<int>(pass)];
      text += '\t' + std::to_string(group) + '\t' + std::to_string(items[i].found_at_row + 1) + '\t';
      text += Utf16ToUtf8(items[i].cells[kColName]);
      text += '\t';
      if (pass == CheckPass::NearDistances)
        text += items[i].distance == BaseRowMark ? std::string("base") : std::to_string(items[i].distance);
      text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), out);
  }
}

}  // namespace quill
