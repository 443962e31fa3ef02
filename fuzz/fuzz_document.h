#pragma once
// The document a reader fuzz target reads into. The first input byte chooses the
// settings and state that change a reader's path; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/document.h"
#include "formats/row_rules.h"

namespace quill::fuzz {

struct FuzzInput {
  Document doc;
  LoadMode mode = LoadMode::Open;
  std::uint8_t flags = 0;
  std::span<const std::uint8_t> file;
};

inline void Prepare(FuzzInput& in, const std::uint8_t* data, std::size_t size) {
  if (size > 0) {
    in.flags = data[0];
    ++data;
    --size;
  }
  in.doc.display.lng_first = in.flags & 1;
  in.doc.display.dms_format = in.flags & 2;
  in.doc.display.compass_direction = in.flags & 4;
  in.doc.display.check_name = in.flags & 8;
  in.doc.compact_records = in.flags & 16;
  in.mode = (in.flags & 32) ? LoadMode::Import : LoadMode::Open;
  if (in.flags & 64) in.doc.kind = DocumentKind::Phonebook;
  // An exact-size copy, so reading one byte too far is caught.
  in.file = std::span<const std::uint8_t>(data, size);
}

}  // namespace quill::fuzz
