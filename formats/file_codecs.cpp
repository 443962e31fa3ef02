/*
 * Reads a whole file into memory, terminates the buffer for its format's reader, and dispatches
 * reads and writes through the format registry's row for the type. ReadFileBytes reserves two
 * bytes beyond the file size so TerminateReadBuffer never reallocates. ReadFileOfType builds the
 * load context from the request, and WriteFileOfType normalises the type before calling the
 * writer.
 */
#include "formats/file_codecs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <span>

#include "core/string_ids.h"

#include "formats/format_registry.h"
#include "formats/row_rules.h"
#include "formats/output_file.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"

namespace quill {

int ReadFileBytes(const std::filesystem::path& path, FileBytes& buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return msg::kOpenFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return msg::kReadFailed;
  }
  std::size_t size = static_cast<std::size_t>(st.st_size);
  try {
    // The two extra bytes hold the terminator added later, so a big file is never copied when it
    // grows.
    buffer.reserve(size + 2);
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    buffer.clear();
    return msg::kFileOutOfMemory;
  }
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buffer.data() + got, size - got);
    // A read interrupted by a signal is retried; end of file or an error stops the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A folder, a vanished device, or a file that shrank meanwhile.
  bool failed = got != size || (size == 0 && !S_ISREG(st.st_mode));
  ::close(fd);
  return failed ? msg::kReadFailed : 0;
}

void TerminateReadBuffer(FileBytes& buffer, FileFormat format) {
  // The terminator byte followed by zero forms one little-endian 16-bit unit.
  buffer.push_back(RowOf(format).terminator);
  buffer.push_back(0);
}

int ReadFileOfType(Document& doc, const FileBytes& buffer, std::size_t size, FileReadRequest& ctx) {
  LoadContext load(doc, ctx.mode);
  load.progress = ctx.progress;
  load.duplicates = ctx.duplicates;
  std::span<const std::uint8_t> data(buffer.data(), size);
  // Readers start from the format; a text reader records the variant it finds.
  const FileFormat format = ctx.type.format;
  // The variant and encoding are cleared so the reader records what it finds, not what was asked.
  ctx.type = FileType{format};
  const int error = RowOf(format).read(load, data, ctx);
  // A line is reported only with an error; a success leaves error_line at 0.
  ctx.error_line = error ? load.error_line : 0;
  return error;
}

int WriteFileOfType(Document& doc, OutputFile& out, const FileWriteRequest& ctx) {
  FileType type = ctx.type;
  // Formats never written fall to ANSI tab text; a text type without its variant is ANSI.
  if (RowOf(type.format).write == nullptr) type = FileType{FileFormat::TabText};
  if (!type.variant) type.encoding = TextEncoding::Ansi;
  // A type without its variant is written as ANSI; the variant flag is then set, so writers always
  // get a complete type.
  type.variant = true;
  return RowOf(type.format).write(doc, out, type, ctx);
}

}  // namespace quill
