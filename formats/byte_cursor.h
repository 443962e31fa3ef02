#pragma once
// A writer's bytes, appended through a cursor into storage that grows ahead of it
// and is kept from chunk to chunk: the many small pieces of a line then cost no
// library call each, and reused storage is not cleared again.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace quill {

// memcpy, with the short pieces a line is made of copied inline instead of
// through a library call.
inline void CopyBytes(char* to, const void* from, std::size_t n) {
  const char* f = static_cast<const char*>(from);
  if (n >= 16) {
    std::memcpy(to, f, n);
  } else if (n >= 8) {
    std::memcpy(to, f, 8);
    std::memcpy(to + n - 8, f + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, f, 4);
    std::memcpy(to + n - 4, f + n - 4, 4);
  } else if (n > 0) {
    to[0] = f[0];
    to[n / 2] = f[n / 2];
    to[n - 1] = f[n - 1];
  }
}

class ByteCursor {
 public:
  // Writes from the start of `storage`; only the bytes before the cursor count.
  explicit ByteCursor(std::string& storage) : storage_(storage) {}
  ByteCursor(const ByteCursor&) = delete;
  ByteCursor& operator=(const ByteCursor&) = delete;

  // Room for `n` more bytes; Advance tells how many were written there.
  char* Reserve(std::size_t n) {
    if (storage_.size() - at_ < n) storage_.resize(std::max(2 * storage_.size(), at_ + n + 4096));
    return storage_.data() + at_;
  }
  void Advance(std::size_t n) { at_ += n; }
  void Append(std::string_view bytes) {
    CopyBytes(Reserve(bytes.size()), bytes.data(), bytes.size());
    Advance(bytes.size());
  }
  std::size_t size() const { return at_; }
  void Rewind(std::size_t size) { at_ = size; }
  std::string_view bytes() const { return {storage_.data(), at_}; }

 private:
  std::string& storage_;
  std::size_t at_ = 0;
};

}  // namespace quill
