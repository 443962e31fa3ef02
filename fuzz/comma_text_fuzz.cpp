// Fuzz target: the comma text reader (.csv, .asc, .poi) on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  // .csv, .asc or .poi
  const int format = static_cast<int>(quill::FileFormat::Csv) + (in.flags >> 7) + ((in.flags & 64) ? 1 : 0);
  quill::FileType type{static_cast<quill::FileFormat>(format)};
  quill::ReadCommaText(ctx, in.file, type);
  return 0;
}
