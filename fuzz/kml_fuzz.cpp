// Fuzz target: the KML reader on any bytes. With the top flag bit the open takes
// the two-thread read even for a small file, and must give what one thread gives.
#include "fuzz/fuzz_document.h"
#include "formats/kml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  if (in.flags & 128) {
    quill::fuzz::CheckTwoThreadOpen(quill::ReadKml, in);
    return 0;
  }
  quill::LoadContext ctx(in.doc, in.mode);
  quill::ReadKml(ctx, in.file);
  return 0;
}
