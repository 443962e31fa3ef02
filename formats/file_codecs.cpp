#include "formats/file_codecs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <span>

#include "core/string_ids.h"

#include "formats/favourites_reader.h"
#include "formats/gpi_reader.h"
#include "formats/gpx_reader.h"
#include "formats/gpx_writer.h"
#include "formats/kml_reader.h"
#include "formats/kml_writer.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/phonebook_reader.h"
#include "formats/phonebook_writer.h"
#include "formats/row_rules.h"
#include "formats/output_file.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"

namespace quill {

int ReadFileBytes(const std::filesystem::path& path, FileBytes& buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return sid::kNoSePuedeAbrirElArchivo;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return sid::kNoSePuedeLeerElArchivo;
  }
  std::size_t size = static_cast<std::size_t>(st.st_size);
  try {
    buffer.reserve(size + 2);
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    buffer.clear();
    return sid::kEspacioDeMemoriaInsuficienteNoPuede;
  }
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buffer.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A folder, a vanished device, or a file that shrank meanwhile.
  bool failed = got != size || (size == 0 && !S_ISREG(st.st_mode));
  ::close(fd);
  return failed ? sid::kNoSePuedeLeerElArchivo : 0;
}

void TerminateReadBuffer(FileBytes& buffer, int type) {
  std::uint8_t end = 0;
  if (type == kTypePhonebook || (type >= kTypeCsv && type <= kTypePoi)) end = '\n';
  else if (type >= kTypeTabText) end = '\r';
  buffer.push_back(end);
  buffer.push_back(0);
}

int ReadFileOfType(Document& doc, const FileBytes& buffer, std::size_t size, FileReadRequest& ctx) {
  LoadContext load(doc, ctx.mode);
  load.progress = ctx.progress;
  load.duplicates = ctx.duplicates;
  std::span<const std::uint8_t> data(buffer.data(), size);
  int& type = ctx.file_type_index;
  switch (type) {
    case kTypeFavourites: return ReadFavourites(load, data, ctx.include_home, type);
    case kTypeOv2: return ReadOv2(load, data);
    case kTypePhonebook: return ReadPhonebook(load, data);
    case kTypeKml: return ReadKml(load, data);
    case kTypeGpx: return ReadGpx(load, data);
    case kTypeGpi: return ReadGpi(load, data);
    default:
      // Text: the reader records the variant it found (or a phonebook behind .txt).
      if (type >= kTypeCsv && type <= kTypePoi) return ReadCommaText(load, data, type);
      if (type >= kTypeCsvAnsi && type < kTypeTabAnsi) {
        type = (type - kTypeCsvAnsi) / 3 + kTypeCsv;
        return ReadCommaText(load, data, type);
      }
      if (type >= kTypeTabAnsi) type = kTypeTabText;
      return ReadTabText(load, data, type);
  }
}

int WriteFileOfType(Document& doc, OutputFile& out, const FileWriteRequest& ctx) {
  int type = ctx.file_type_index;
  switch (type) {
    case kTypeOv2: {
      Ov2WriteOptions options;
      options.optimise_poi = ctx.options.optimise_poi;
      options.signal_mark = ctx.options.signal_mark;
      options.progress = ctx.progress;
      return WriteOv2(doc, ctx.mode, out, options);
    }
    case kTypePhonebook: return WritePhonebook(doc, ctx.mode, out, ctx.progress);
    case kTypeKml: return WriteKml(doc, ctx.mode, out, ctx.progress);
    case kTypeGpx: return WriteGpx(doc, ctx.mode, out, ctx.progress);
    default:
      // A comma format not yet told its variant is written as ANSI.
      if (type >= kTypeCsv && type <= kTypePoi) type = kTypeCsvAnsi + (type - kTypeCsv) * 3;
      if (type >= kTypeCsvAnsi && type < kTypeTabAnsi) return WriteCommaText(doc, ctx.mode, out, type, ctx.progress);
      return WriteTabText(doc, ctx.mode, out, type, ctx.progress);
  }
}

}  // namespace quill
