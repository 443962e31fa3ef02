#include "core/row_block_arena.h"

#include <atomic>
#include <new>

#include "core/large_memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_ARENA_ASAN 1
#endif
#endif

#ifdef QUILL_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace quill {
namespace {

struct Chunk {
  // Blocks not yet freed, plus one while a thread still cuts from the chunk: the
  // chunk goes back when this reaches zero, on whichever thread brings it there.
  std::atomic<std::size_t> live{1};
  // Offset of the byte after the newest block; only the cutting thread uses it.
  std::size_t cursor = 0;
};

constexpr std::size_t kFirstBlock = 64;
static_assert(sizeof(Chunk) <= kFirstBlock);

#ifdef QUILL_ARENA_ASAN
// Blocks start on the sanitizer's 8-byte granules with a poisoned granule between
// them, so a read past a block's end is caught as it would be on the heap.
constexpr std::size_t kAlign = 8;
constexpr std::size_t kGap = 8;
void Poison(const void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(const void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
// Blocks are read with memcpy: no alignment needed, so they are packed tight.
constexpr std::size_t kAlign = 1;
constexpr std::size_t kGap = 0;
void Poison(const void*, std::size_t) {}
void Unpoison(const void*, std::size_t) {}
#endif

std::atomic<std::size_t> chunk_count{0};

std::uint8_t* Base(Chunk* c) { return reinterpret_cast<std::uint8_t*>(c); }

Chunk* ChunkOf(const std::uint8_t* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kRowBlockChunkBytes - 1));
}

void Release(Chunk* c) noexcept {
  if (c->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // The next mapping at this address must not find stale poison.
  Unpoison(c, kRowBlockChunkBytes);
  c->~Chunk();
  FreeLargeMemory(c, kRowBlockChunkBytes);
  chunk_count.fetch_sub(1, std::memory_order_relaxed);
}

Chunk* NewChunk() noexcept {
  void* memory = AllocateLargeMemory(kRowBlockChunkBytes);
  if (!memory) return nullptr;
  // Blocks find their chunk by masking their address.
  if (reinterpret_cast<std::uintptr_t>(memory) % kRowBlockChunkBytes != 0) {
    FreeLargeMemory(memory, kRowBlockChunkBytes);
    return nullptr;
  }
  Chunk* c = new (memory) Chunk;
  c->cursor = kFirstBlock;
  Poison(Base(c) + kFirstBlock, kRowBlockChunkBytes - kFirstBlock);
  chunk_count.fetch_add(1, std::memory_order_relaxed);
  return c;
}

// The chunk this thread cuts from; its hold on the chunk ends with the thread.
struct CurrentChunk {
  Chunk* chunk = nullptr;
  ~CurrentChunk() {
    if (chunk) Release(chunk);
    chunk = nullptr;
  }
};
thread_local CurrentChunk current;

std::size_t AlignUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

// Cuts `bytes` from `c` when they fit.
std::uint8_t* Cut(Chunk* c, std::size_t bytes) noexcept {
  const std::size_t start = AlignUp(c->cursor + kGap);
  if (start > kRowBlockChunkBytes || bytes > kRowBlockChunkBytes - start) return nullptr;
  c->cursor = start + bytes;
  c->live.fetch_add(1, std::memory_order_relaxed);
  Unpoison(Base(c) + start, bytes);
  return Base(c) + start;
}

}  // namespace

std::uint8_t* AllocateRowBlock(std::size_t bytes) noexcept {
  if (bytes == 0) bytes = 1;
  CurrentChunk& cur = current;
  if (cur.chunk)
    if (std::uint8_t* block = Cut(cur.chunk, bytes)) return block;
  if (bytes > kRowBlockChunkBytes - kFirstBlock - kGap) return nullptr;
  Chunk* fresh = NewChunk();
  if (!fresh) return nullptr;
  if (cur.chunk) Release(cur.chunk);
  cur.chunk = fresh;
  return Cut(fresh, bytes);
}

void FreeRowBlock(std::uint8_t* block, std::size_t bytes) noexcept {
  if (!block) return;
  Chunk* c = ChunkOf(block);
  if (bytes == 0) bytes = 1;
  Poison(block, bytes);
  // A block freed right after it was cut (a row built and dropped) leaves no hole.
  if (c == current.chunk && Base(c) + c->cursor == block + bytes) c->cursor = static_cast<std::size_t>(block - Base(c));
  Release(c);
}

bool IsNewestRowBlock(const std::uint8_t* block, std::size_t bytes) noexcept {
  if (!block) return false;
  Chunk* c = ChunkOf(block);
  return c == current.chunk && Base(c) + c->cursor == block + bytes;
}

bool ResizeRowBlock(std::uint8_t* block, std::size_t old_bytes, std::size_t new_bytes) noexcept {
  if (old_bytes == 0) old_bytes = 1;
  if (new_bytes == 0) new_bytes = 1;
  if (!IsNewestRowBlock(block, old_bytes)) return false;
  Chunk* c = ChunkOf(block);
  const auto start = static_cast<std::size_t>(block - Base(c));
  if (new_bytes > kRowBlockChunkBytes - start) return false;
  if (new_bytes > old_bytes) Unpoison(block + old_bytes, new_bytes - old_bytes);
  else Poison(block + new_bytes, old_bytes - new_bytes);
  c->cursor = start + new_bytes;
  return true;
}

std::size_t RowBlockChunkCount() noexcept { return chunk_count.load(std::memory_order_relaxed); }

}  // namespace quill
