// Fuzz target: the tab text reader (and the phonebook behind it) on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  quill::FileType type{quill::FileFormat::TabText};
  quill::ReadTabText(ctx, in.file, type);
  return 0;
}
