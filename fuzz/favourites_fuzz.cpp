// Fuzz target: the MapSettings.cfg favourites reader on any bytes.
#include "fuzz/fuzz_document.h"
#include "formats/favourites_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  quill::LoadContext ctx(in.doc, in.mode);
  quill::FileType type{quill::FileFormat::Favourites};
  quill::ReadFavourites(ctx, in.file, in.flags & 128, type);
  return 0;
}
