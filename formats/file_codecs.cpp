#include "formats/file_codecs.h"

#include <span>

#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/row_rules.h"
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

int ReadFileOfType(Document& doc, const std::vector<std::uint8_t>& buffer, std::size_t size, FileReadRequest& ctx) {
  LoadContext load(doc, ctx.mode);
  load.progress = ctx.progress;
  load.duplicates = ctx.duplicates;
  std::span<const std::uint8_t> data(buffer.data(), size);
  switch (ctx.file_type_index) {
    case kTypeOv2:
      return ReadOv2(load, data);
    default:
      return kMsgUnknownContent;
  }
}

int WriteFileOfType(Document& doc, OutputFile& out, const FileWriteRequest& ctx) {
  switch (ctx.file_type_index) {
    case kTypeOv2: {
      Ov2WriteOptions options;
      options.optimise_poi = ctx.options.optimise_poi;
      options.signal_mark = ctx.options.signal_mark;
      options.progress = ctx.progress;
      return WriteOv2(doc, ctx.mode, out, options);
    }
    default:
      return kMsgCannotSave;
  }
}

}  // namespace quill
