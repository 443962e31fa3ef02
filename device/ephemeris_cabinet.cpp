/*
 * Unpacks a cabinet held in memory through libmspack. UnpackCabinet hands libmspack a MemorySystem
 * whose callbacks read the cabinet from a string_view under one fixed name and write each
 * extracted member into one string under another. The member list is checked by CheckMembers
 * before any extraction. Each member is then extracted in turn and its bytes moved into the
 * result, and any failure empties the member list.
 */
#include "device/ephemeris_cabinet.h"

#include <mspack.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace quill {

namespace {

// libmspack reads and writes through this table; every "file" here is a buffer, so
// nothing of the cabinet touches the disk and an oversized member is stopped by the
// write cap instead of filling it.
struct MemorySystem {
  // Must stay the first member: the callbacks receive a mspack_system pointer and cast it back to
  // MemorySystem.
  mspack_system base;
  std::string_view cabinet;
  std::string* output = nullptr;
  // Applies to one member at a time, since opening the member for writing clears the output.
  std::size_t output_cap = 0;
};

struct MemoryFile {
  MemorySystem* system;
  bool writing;
  std::size_t position = 0;
};

constexpr char kCabinetName[] = "cabinet";
constexpr char kMemberName[] = "member";

mspack_file* OpenMemory(mspack_system* self, const char* filename, int mode) {
  auto* system = reinterpret_cast<MemorySystem*>(self);
  const bool reading = std::strcmp(filename, kCabinetName) == 0 && mode == MSPACK_SYS_OPEN_READ;
  const bool writing = std::strcmp(filename, kMemberName) == 0 && mode == MSPACK_SYS_OPEN_WRITE;
  // Only the cabinet can be opened for reading and only the member for writing, and writing also
  // needs an output string; any other name or mode fails.
  if (!reading && !(writing && system->output)) return nullptr;
  if (writing) system->output->clear();
  return reinterpret_cast<mspack_file*>(new MemoryFile{system, writing});
}

void CloseMemory(mspack_file* file) { delete reinterpret_cast<MemoryFile*>(file); }

int ReadMemory(mspack_file* handle, void* buffer, int bytes) {
  auto* file = reinterpret_cast<MemoryFile*>(handle);
  if (file->writing || bytes < 0) return -1;
  const std::string_view data = file->system->cabinet;
  // The remaining length clamps to zero past the end: with a 100-byte cabinet at position 90, a
  // 32-byte read gives 10, and at position 120 it gives 0.
  const std::size_t count = std::min<std::size_t>(bytes, data.size() - std::min(file->position, data.size()));
  if (count > 0) std::memcpy(buffer, data.data() + file->position, count);
  file->position += count;
  return static_cast<int>(count);
}

int WriteMemory(mspack_file* handle, void* buffer, int bytes) {
  auto* file = reinterpret_cast<MemoryFile*>(handle);
  std::string* output = file->system->output;
  // A write that would take the member past output_cap returns -1 and appends nothing.
  if (!file->writing || bytes < 0 || output->size() + bytes > file->system->output_cap) return -1;
  output->append(static_cast<const char*>(buffer), bytes);
  return bytes;
}

int SeekMemory(mspack_file* handle, off_t offset, int mode) {
  auto* file = reinterpret_cast<MemoryFile*>(handle);
  const auto size = static_cast<off_t>(file->writing ? file->system->output->size() : file->system->cabinet.size());
  off_t base = 0;
  if (mode == MSPACK_SYS_SEEK_CUR) base = static_cast<off_t>(file->position);
  else if (mode == MSPACK_SYS_SEEK_END) base = size;
  else if (mode != MSPACK_SYS_SEEK_START) return -1;
  // The target must land between 0 and size: at position 40 in 100 bytes, SEEK_CUR accepts offsets
  // from -40 to 60.
  if (offset < -base || offset > size - base) return -1;
  file->position = static_cast<std::size_t>(base + offset);
  return 0;
}

off_t TellMemory(mspack_file* handle) { return static_cast<off_t>(reinterpret_cast<MemoryFile*>(handle)->position); }

void QuietMessage(mspack_file*, const char*, ...) {}
void* Allocate(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void Free(void* pointer) { std::free(pointer); }
void Copy(void* source, void* target, size_t bytes) { std::memmove(target, source, bytes); }

struct DecompressorDeleter {
  void operator()(mscab_decompressor* d) const { mspack_destroy_cab_decompressor(d); }
};

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The members' names and sizes, checked before a byte is unpacked.
CabinetError CheckMembers(const mscabd_file* files) {
  std::size_t count = 0;
  std::size_t total = 0;
  // Names are kept lowercased, so LTO.DAT and lto.dat count as the same file.
  std::set<std::string> names;
  for (const mscabd_file* f = files; f; f = f->next) {
    // The count is raised before the test, so the 65th member fails.
    if (++count > kCabinetMemberLimit) return CabinetError::kTooLarge;
    total += f->length;
    if (total > kCabinetUnpackedLimit) return CabinetError::kTooLarge;
    const std::string name = PlainMemberName(f->filename ? f->filename : "");
    // two members that land on one file would leave whichever came last
    if (name.empty() || !names.insert(LowerAscii(name)).second) return CabinetError::kBadMember;
  }
  // A cabinet that lists no members counts as damaged.
  return count == 0 ? CabinetError::kDamaged : CabinetError::kNone;
}

}  // namespace

std::string PlainMemberName(std::string_view stored_name) {
  // For example, dir\sub/LTO.DAT keeps LTO.DAT, while a trailing slash leaves nothing and gives an
  // empty name.
  const std::size_t slash = stored_name.find_last_of("/\\");
  if (slash != std::string_view::npos) stored_name.remove_prefix(slash + 1);
  if (stored_name.empty() || stored_name == "." || stored_name == "..") return {};
  for (unsigned char c : stored_name)
    if (c < 0x20 || c == 0x7f) return {};
  return std::string(stored_name);
}

bool HasCabinetSignature(std::string_view bytes) { return bytes.starts_with("MSCF"); }

CabinetContents UnpackCabinet(std::string_view cabinet) {
  CabinetContents result;
  if (!HasCabinetSignature(cabinet)) {
    result.error = CabinetError::kNotCabinet;
    return result;
  }
  std::string output;
  MemorySystem system{{OpenMemory, CloseMemory, ReadMemory, WriteMemory, SeekMemory, TellMemory, QuietMessage,
                       Allocate, Free, Copy, nullptr},
                      cabinet, &output, kCabinetUnpackedLimit};
  std::unique_ptr<mscab_decompressor, DecompressorDeleter> decompressor(
      mspack_create_cab_decompressor(&system.base));
  if (!decompressor) {
    result.error = CabinetError::kDamaged;
    return result;
  }
  mscabd_cabinet* opened = decompressor->open(decompressor.get(), kCabinetName);
  if (!opened) {
    result.error = CabinetError::kDamaged;
    return result;
  }
  result.error = CheckMembers(opened->files);
  // The loop runs only while result is ok, so a CheckMembers error skips extraction altogether.
  for (mscabd_file* f = opened->files; f && result.ok(); f = f->next) {
    if (decompressor->extract(decompressor.get(), f, kMemberName) != MSPACK_ERR_OK) {
      result.error = CabinetError::kDamaged;
      break;
    }
    // The name is reduced the same way CheckMembers checked it; output is cleared after the move
    // so the next member starts from an empty string.
    result.members.push_back({PlainMemberName(f->filename), std::move(output)});
    output.clear();
  }
  decompressor->close(decompressor.get(), opened);
  // Members extracted before a failure are dropped too.
  if (!result.ok()) result.members.clear();
  return result;
}

}  // namespace quill
