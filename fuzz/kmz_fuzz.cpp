// Fuzz target: the KMZ reader (zip archive, then the KML inside) on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/kmz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  quill::ReadKmz(ctx, in.file);
  return 0;
}
