#pragma once
// Whole files as strings, for tests that lay out folders and look at what was written.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quill::test {

// Writes `bytes` to `path`, making its folders.
inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of `path`; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quill::test
