// Fuzz target for the .ov2 reader: any input is read (open and import, several
// display forms), and whatever was read is written back and must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/document.h"
#include "formats/output_file.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/row_rules.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  std::span<const std::uint8_t> file(data + 1, size - 1);

  Document doc;
  doc.display.dms_format = flags & 1;
  doc.display.compass_direction = flags & 2;
  doc.display.check_name = flags & 4;
  doc.journal.SetState(JournalState::Replaying);
  LoadContext ctx(doc, (flags & 8) ? LoadMode::Import : LoadMode::Open);
  // Even a small file may take the two-thread open; it must read as one thread does.
  if (flags & 64) ctx.split_open_min_rows = 1;
  const int verdict = ReadOv2(ctx, file);
  doc.journal.SetState(JournalState::NewStep);
  if (flags & 64) {
    Document single;
    single.display = doc.display;
    single.journal.SetState(JournalState::Replaying);
    LoadContext one_thread(single, ctx.mode);
    one_thread.split_open_min_rows = static_cast<std::size_t>(-1);
    if (ReadOv2(one_thread, file) != verdict || single.table.RowCount() != doc.table.RowCount()) std::abort();
    for (int row = 0; row < doc.table.RowCount(); ++row)
      for (int column = 0; column < kColumnCount; ++column)
        if (single.table.GetCell(row, column) != doc.table.GetCell(row, column)) std::abort();
    if (single.kind != doc.kind || single.compact_records != doc.compact_records ||
        single.mark_record != doc.mark_record)
      std::abort();
  }

  MemoryOutputFile out;
  Ov2WriteOptions options;
  options.optimise_poi = flags & 16;
  options.signal_mark = flags & 32;
  if (WriteOv2(doc, LoadMode::Save, out, options) != 0) std::abort();
  if (flags & 128) {
    // Encoded on two threads, the file is the same.
    MemoryOutputFile split;
    Ov2WriteOptions two_threads = options;
    two_threads.split_from_rows = 2;
    if (WriteOv2(doc, LoadMode::Save, split, two_threads) != 0 || split.bytes() != out.bytes()) std::abort();
  }

  Document again;
  again.display = doc.display;
  again.journal.SetState(JournalState::Replaying);
  LoadContext reread(again, LoadMode::Open);
  if (ReadOv2(reread, out.bytes()) != 0) std::abort();
  // The device code does not bring back characters from U+A001 to U+F000, so a name
  // made of them may clean away to nothing; every other row must come back.
  bool lossy = false;
  for (int row = 0; row < doc.table.RowCount() && !lossy; ++row) {
    for (char16_t c : doc.table.GetCell(row, kColName)) lossy = lossy || (c > 0xA000 && c <= 0xF000);
  }
  if (!lossy && again.table.RowCount() != doc.table.RowCount()) std::abort();
  return 0;
}
