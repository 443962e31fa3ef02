#pragma once
// Memory for big buffers (a file's bytes, a million rows' records). Large
// allocations here come straight from the system, aligned so that huge pages can
// back them where the system hands them out by itself, and go straight back when
// freed instead of staying in the heap.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace quill {

// Below this, allocations go through the ordinary heap.
inline constexpr std::size_t kLargeAllocationBytes = std::size_t{1} << 20;

// Page-aligned memory of at least `bytes` (2 MiB-aligned from 2 MiB up). nullptr
// when the system has none to give.
void* AllocateLargeMemory(std::size_t bytes) noexcept;
void FreeLargeMemory(void* memory, std::size_t bytes) noexcept;

// An allocator for std::vector that takes large blocks from AllocateLargeMemory.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() noexcept = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeAllocationBytes) return static_cast<T*>(::operator new(bytes));
    void* p = AllocateLargeMemory(bytes);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeAllocationBytes) ::operator delete(p);
    else FreeLargeMemory(p, bytes);
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// The same, but growing a vector leaves the new elements as they come: for buffers
// that are filled at once (a file's bytes), which would otherwise be cleared first.
template <class T>
struct UnclearedLargeAllocator : LargeAllocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedLargeAllocator<U>;
  };
  UnclearedLargeAllocator() noexcept = default;
  template <class U>
  UnclearedLargeAllocator(const UnclearedLargeAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace quill
