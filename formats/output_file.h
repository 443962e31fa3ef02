#pragma once
// Output files for the writers. A save never writes its target in place: the bytes
// go to a temporary file that replaces the target in one step (FileReplacement), so
// a failed save leaves the old file as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/file_replacement.h"

namespace quill {

// Where a writer puts its bytes. Write returns false when the bytes could not be
// written; the writer then stops with its write-error message.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool Write(const void* data, std::size_t size) = 0;
  bool Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
  // A hint: about this many bytes will follow.
  virtual void Reserve(std::size_t size) {}
};

// Collects the bytes in memory (tests, device uploads).
class MemoryOutputFile final : public OutputFile {
 public:
  bool Write(const void* data, std::size_t size) override;
  void Reserve(std::size_t size) override { bytes_.reserve(bytes_.size() + size); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Writes the bytes for `target` into a temporary file beside it; Commit replaces the
// target with them. Nothing touches the target before Commit, and a writer dropped
// without Commit leaves no temporary file behind.
class SafeFileWriter final : public OutputFile {
 public:
  explicit SafeFileWriter(std::filesystem::path target) : file_(std::move(target)) {}

  // Returns 0, or 14220 when the file cannot be created; call it before writing.
  int Create();
  bool Write(const void* data, std::size_t size) override { return file_.Write(data, size); }
  // Returns 0, or 14221 when the target could not be replaced (it then stays as it
  // was and no temporary file is left behind).
  int Commit();

 private:
  FileReplacement file_;
};

}  // namespace quill
