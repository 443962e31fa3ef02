#include "formats/file_codecs.h"

#include "formats/safe_file.h"

namespace quill {

namespace {
constexpr int kMsgUnknownContent = 14219;
constexpr int kMsgCannotSave = 14220;
}  // namespace

void TerminateReadBuffer(std::vector<std::uint8_t>& buffer, int type) {
  std::uint8_t end = 0;
  if (type == kTypePhonebook || (type >= kTypeCsv && type <= kTypePoi)) end = '\n';
  else if (type >= kTypeTabText) end = '\r';
  buffer.push_back(end);
  buffer.push_back(0);
}

int ReadFileOfType(Document& doc, const std::vector<std::uint8_t>& buffer, std::size_t size, ReadContext& ctx) {
  switch (ctx.file_type_index) {
    default:
      return kMsgUnknownContent;
  }
}

int WriteFileOfType(Document& doc, OutputFile& out, const WriteContext& ctx) {
  switch (ctx.file_type_index) {
    default:
      return kMsgCannotSave;
  }
}

}  // namespace quill
