#pragma once
// Writes rows that format independently of each other. A big table is formatted in
// chunks on worker threads while the calling thread writes the finished chunks in
// table order, so the file comes out as one thread would write it; memory stays at
// a few chunks per worker whatever the table's size.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/progress.h"
#include "formats/byte_cursor.h"
#include "formats/output_file.h"

namespace quill {

// Turns rows into file bytes. Each worker gets its own, so it may keep buffers from
// row to row; it only reads the document.
class RowFormatter {
 public:
  virtual ~RowFormatter() = default;
  // Appends the bytes of `rows` to `out`; returns how many of them gave bytes (a
  // writer may skip rows).
  virtual std::size_t AppendRows(std::span<const int> rows, ByteCursor& out) = 0;
};

using MakeRowFormatter = std::function<std::unique_ptr<RowFormatter>()>;

struct RowChunkOptions {
  // Fewer rows than this are formatted on the calling thread: threads cost more
  // than they save on small files.
  std::size_t split_from_rows = 20000;
  std::size_t rows_per_chunk = 4096;
  // Worker threads; 0 is one per core, at most 4.
  unsigned workers = 0;
};

// Formats and writes `rows`, reporting progress after each chunk. Returns 0, or
// 14221 when a write failed: nothing more is written and the workers stop.
// `written`, when given, counts the rows that gave bytes and reached `out`. An
// exception thrown by a formatter comes out of here once every worker has ended.
int WriteRowChunks(std::span<const int> rows, OutputFile& out, Progress* progress, const MakeRowFormatter& make,
                   std::size_t* written = nullptr, const RowChunkOptions& options = {});

}  // namespace quill
