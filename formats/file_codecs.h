#pragma once
// The reader and the writer of each file type, called the same way by the file
// dispatch, batch conversion and the device dialogs.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/large_memory.h"

#include "core/document.h"
#include "core/progress.h"
#include "formats/duplicate_check.h"
#include "formats/open_file_state.h"

namespace quill {

class OutputFile;

struct FileReadRequest {
  LoadMode mode = LoadMode::Open;
  // The type to read; readers that learn more (a text file's encoding, a
  // phonebook behind .txt, favourites) change it.
  FileType type;
  DuplicateCheckState* duplicates = nullptr;
  Progress* progress = nullptr;
  // Favourites: home and recent destinations too.
  bool include_home = false;
  // Where a broken file is broken, when its reader can tell: a line from 1, else 0.
  std::size_t error_line = 0;
};

struct FileWriteRequest {
  LoadMode mode = LoadMode::Save;
  FileType type;
  Progress* progress = nullptr;
  FileOptions options;
  // Told how many rows' names the .ov2 writer had to change (characters the device
  // code cannot carry).
  std::size_t* names_changed = nullptr;
};

// A file's bytes as the readers get them.
using FileBytes = std::vector<std::uint8_t, UnclearedLargeAllocator<std::uint8_t>>;

// Reads the whole file into `buffer`, with room for the terminator from the start
// (no second copy of a big file). Returns 0, 14217 (cannot open), 14218 (cannot
// read) or 14216 (no memory).
int ReadFileBytes(const std::filesystem::path& path, FileBytes& buffer);

// Makes `buffer` (the file's bytes) end as the reader of `format` expects: two more
// bytes, a 16-bit LF (phonebook and comma text), CR (tab text) or zero.
void TerminateReadBuffer(FileBytes& buffer, FileFormat format);

// Reads `size` bytes of `buffer` (terminated as above) into the document. Returns 0
// or a message number.
int ReadFileOfType(Document& doc, const FileBytes& buffer, std::size_t size, FileReadRequest& ctx);

// Writes the document's rows (all on save, the selected on export). Returns 0 or a
// message number.
int WriteFileOfType(Document& doc, OutputFile& out, const FileWriteRequest& ctx);

}  // namespace quill
