#pragma once
// Memory for the rows' cell blocks. A million rows built one by one from the heap
// cost tens of thousands of page faults and as many malloc/free calls; here blocks
// are cut one after another from 2 MiB chunks and a chunk
// goes back to the system when its last block is freed.
//
// Each thread cuts from its own current chunk, so a reader may build rows on one
// thread while another inserts them; a block may be freed on any thread. Space of
// a freed block is not reused (only the newest block of a chunk can shrink or
// grow), so callers should take arena blocks for rows being built, not for edits.
#include <cstddef>
#include <cstdint>

namespace quill {

inline constexpr std::size_t kRowBlockChunkBytes = std::size_t{2} << 20;

// A block of `bytes` (at least 1) from the calling thread's current chunk. nullptr
// when the block would not fit in a chunk or the system has no chunk to give: the
// caller then takes heap memory.
std::uint8_t* AllocateRowBlock(std::size_t bytes) noexcept;

// Gives back a block of `bytes` from AllocateRowBlock, on any thread.
void FreeRowBlock(std::uint8_t* block, std::size_t bytes) noexcept;

// Whether `block` (of `bytes`) is the last one cut from the calling thread's chunk.
bool IsNewestRowBlock(const std::uint8_t* block, std::size_t bytes) noexcept;

// Resizes the newest block of the calling thread's chunk in place (the first
// min(old, new) bytes stay). false, and nothing changed, when the block is not the
// newest or the chunk has no room.
bool ResizeRowBlock(std::uint8_t* block, std::size_t old_bytes, std::size_t new_bytes) noexcept;

// Chunks held from the system now, by every thread.
std::size_t RowBlockChunkCount() noexcept;

}  // namespace quill
