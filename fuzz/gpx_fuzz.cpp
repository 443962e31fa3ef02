// Fuzz target: the GPX reader on any bytes. With the top flag bit the open takes
// the two-thread read even for a small file, and must give what one thread gives.
#include <cstdlib>

#include "fuzz/fuzz_document.h"
#include "formats/gpx_reader.h"

namespace {

// Nameless waypoints are named after the time; both reads see the same one.
class FixedClock : public quill::Clock {
 public:
  std::uint32_t TickCountMs() override { return 0; }
  LocalTime Now() override { return {2026, 12, 13, 10, 20, 30}; }
};

int ReadOpen(quill::Document& doc, std::span<const std::uint8_t> file, std::size_t split_min_rows,
             std::size_t& error_line) {
  doc.journal.SetState(quill::JournalState::Replaying);
  quill::LoadContext ctx(doc, quill::LoadMode::Open);
  FixedClock clock;
  ctx.clock = &clock;
  ctx.split_open_min_rows = split_min_rows;
  const int verdict = quill::ReadGpx(ctx, file);
  error_line = ctx.error_line;
  return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::FuzzInput in;
  quill::fuzz::Prepare(in, data, size);
  if (!(in.flags & 128)) {
    quill::LoadContext ctx(in.doc, in.mode);
    quill::ReadGpx(ctx, in.file);
    return 0;
  }
  quill::Document single;
  single.display = in.doc.display;
  single.kind = in.doc.kind;
  single.compact_records = in.doc.compact_records;
  std::size_t two_line = 0, one_line = 0;
  const int two = ReadOpen(in.doc, in.file, 1, two_line);
  const int one = ReadOpen(single, in.file, static_cast<std::size_t>(-1), one_line);
  if (two != one || two_line != one_line || single.table.RowCount() != in.doc.table.RowCount()) std::abort();
  for (int row = 0; row < single.table.RowCount(); ++row)
    for (int column = 0; column < quill::kColumnCount; ++column)
      if (single.table.GetCell(row, column) != in.doc.table.GetCell(row, column)) std::abort();
  return 0;
}
