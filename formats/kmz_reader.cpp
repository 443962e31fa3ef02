#include "formats/kmz_reader.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "core/string_ids.h"
#include "formats/kml_reader.h"

namespace quill {
namespace {

// A document this large is no list of points but an archive built to fill memory.
constexpr zip_uint64_t kMaxKmlBytes = zip_uint64_t{1} << 30;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

bool EndsWithKml(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'k' && (ext[2] | 0x20) == 'm' && (ext[3] | 0x20) == 'l';
}

Archive OpenArchive(ByteSpan bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return nullptr;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) zip_source_free(source);
  return Archive(archive);
}

// The entry Google Earth shows: the first .kml at the top level, else the first.
zip_int64_t MainKmlEntry(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  zip_int64_t nested = -1;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name || !EndsWithKml(name)) continue;
    if (std::string_view(name).find('/') == std::string_view::npos) return i;
    if (nested < 0) nested = i;
  }
  return nested;
}

// The entry's bytes followed by the zero the KML reader stops at; false when the
// entry cannot be read whole.
bool ReadEntry(zip_t* archive, zip_int64_t index, std::size_t archive_bytes, std::vector<std::uint8_t>& out) {
  Entry file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!file) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The stored size is a claim only: room is made for what text usually packs into,
  // and reading stops at the real end or at the limit.
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
    out.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, 16 * zip_uint64_t{archive_bytes})) + 1);
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) break;
    if (out.size() + static_cast<zip_uint64_t>(got) > kMaxKmlBytes) return false;
    out.insert(out.end(), chunk, chunk + got);
  }
  out.push_back(0);
  return true;
}

}  // namespace

bool LooksLikeZip(ByteSpan bytes) {
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

int ReadKmz(LoadContext& ctx, ByteSpan bytes) {
  Archive archive = OpenArchive(bytes);
  if (!archive) return LooksLikeZip(bytes) ? msg::kDamagedContent : msg::kUnknownContent;
  const zip_int64_t entry = MainKmlEntry(archive.get());
  if (entry < 0) return msg::kUnknownContent;
  std::vector<std::uint8_t> kml;
  if (!ReadEntry(archive.get(), entry, bytes.size(), kml)) return msg::kDamagedContent;
  archive.reset();
  return ReadKml(ctx, ByteSpan(kml.data(), kml.size() - 1));
}

}  // namespace quill
