#include "core/large_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quill {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLargeMemory(std::size_t bytes) noexcept {
  if (bytes == 0) bytes = 1;
  // Huge pages only fill aligned 2 MiB stretches: map a little more and trim the
  // ends so the block starts on such a boundary, for systems that give them to
  // every mapping. They are not asked for: on virtual machines a fresh huge page
  // often costs milliseconds to clear (the host backs it page by page), and a
  // million-row file then spent over a second in faults instead of a few dozen ms.
  const std::size_t extra = bytes >= kHugePage ? kHugePage : 0;
  void* mapped = ::mmap(nullptr, bytes + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<std::uint8_t*>(mapped);
  if (extra) {
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head) ::munmap(start, head);
    const std::size_t tail = extra - head;
    start += head;
    // munmap works in whole pages: keep the page the block ends in.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t kept = (bytes + page - 1) / page * page;
    if (tail > kept - bytes) ::munmap(start + kept, bytes + tail - kept);
  }
  return start;
}

void FreeLargeMemory(void* memory, std::size_t bytes) noexcept {
  if (memory) ::munmap(memory, bytes == 0 ? 1 : bytes);
}

}  // namespace quill
