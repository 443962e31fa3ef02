#pragma once
// The document a reader fuzz target reads into. The first input byte chooses the
// settings and state that change a reader's path; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// Nameless records are named after the time; both reads of a comparison see the same.
class FixedClock : public Clock {
 public:
  std::uint32_t TickCountMs() override { return 0; }
  LocalTime Now() override { return {2026, 12, 13, 10, 20, 30}; }
};

// Opens the file with `read` on two threads even though it is small, then on one,
// and aborts unless both give the same verdict, line and rows.
template <class Read>
void CheckTwoThreadOpen(Read read, FuzzInput& in) {
  Document single;
  single.display = in.doc.display;
  single.kind = in.doc.kind;
  single.compact_records = in.doc.compact_records;
  FixedClock clock;
  auto open = [&](Document& doc, std::size_t split_min_rows, std::size_t& error_line) {
    doc.journal.SetState(JournalState::Replaying);
    LoadContext ctx(doc, LoadMode::Open);
    ctx.clock = &clock;
    ctx.split_open_min_rows = split_min_rows;
    const int verdict = read(ctx, in.file);
    error_line = ctx.error_line;
    return verdict;
  };
  std::size_t two_line = 0, one_line = 0;
  const int two = open(in.doc, 1, two_line);
  const int one = open(single, static_cast<std::size_t>(-1), one_line);
  if (two != one || two_line != one_line || single.table.RowCount() != in.doc.table.RowCount()) std::abort();
  for (int row = 0; row < single.table.RowCount(); ++row)
    for (int column = 0; column < kColumnCount; ++column)
      if (single.table.GetCell(row, column) != in.doc.table.GetCell(row, column)) std::abort();
}

}  // namespace quill::fuzz
