// Fuzz target: comma text read as semicolon text with decimal commas, whatever follows
// its first line.
#include <string>

#include "fuzz/fuzz_document.h"
#include "formats/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  std::string text = "1,5;2,5;\"First\";\"\"\n";
  text.append(reinterpret_cast<const char*>(in.file.data()), in.file.size());
  quill::LoadContext ctx(in.doc, in.mode);
  // .csv or .asc
  quill::FileType type{(in.flags & 128) ? quill::FileFormat::Asc : quill::FileFormat::Csv};
  quill::ReadCommaText(ctx, quill::ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), type);
  return 0;
}
