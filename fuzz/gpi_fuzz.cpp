// Fuzz target: the Garmin GPI reader on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/gpi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  quill::ReadGpi(ctx, in.file);
  return 0;
}
