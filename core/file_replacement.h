#pragma once
// Replacing a file so that a crash or a full disk never leaves half a file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// The new content of a file, written as it comes into a temporary file in the
// target's folder. Commit flushes it to disk and renames it over the target (a
// symbolic link is followed, so the file it names is replaced); the target's
// permission bits are kept. Until then the target is untouched, and a replacement
// dropped without Commit removes its temporary file.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes the temporary file now, so that a target that cannot be created at all is
  // told apart from a write that fails later. False when it cannot be made.
  bool Create();
  // False once anything failed (the temporary file could not be made or written).
  bool Write(const void* data, std::size_t size);
  // False when the target could not be replaced; it then stays as it was and the
  // temporary file is gone.
  bool Commit();

 private:
  bool Start();
  bool Flush();
  void Written(std::size_t size);
  void Abandon();

  std::filesystem::path target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  std::size_t written_ = 0;  // bytes handed to the system so far
  std::string buffer_;  // bytes not yet handed to the system
};

// The whole new content in one call.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quill
