/*
 * Looks for share/quillmap one level above the program's bin folder and returns its canonical
 * path, or an empty path when that folder is missing.
 */
#include "shell/resource_folder.h"

namespace quill {

std::filesystem::path ResourceFolderFor(const std::filesystem::path& program_folder) {
  std::error_code ec;
  std::filesystem::path bin = program_folder;
  // A trailing separator leaves no filename, so "usr/bin/" is first trimmed to "usr/bin" before
  // its parent is taken.
  if (!bin.has_filename()) bin = bin.parent_path();  // "usr/bin/"
  const std::filesystem::path folder = bin.parent_path() / "share" / "quillmap";
  if (!std::filesystem::is_directory(folder, ec)) return {};
  return std::filesystem::weakly_canonical(folder, ec);
}

}  // namespace quill
