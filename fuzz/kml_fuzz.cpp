// Fuzz target: the KML reader on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/kml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  quill::ReadKml(ctx, in.file);
  return 0;
}
