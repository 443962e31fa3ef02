#pragma once
// Where the program's resource files are: share/quillmap beside the bin/ folder of the
// program. The build tree stages them in the same place relative to the program, so
// one rule serves a build and an installed copy.
#include <filesystem>

namespace quill {

// The resource folder for a program in `program_folder`; empty when there is none.
std::filesystem::path ResourceFolderFor(const std::filesystem::path& program_folder);

}  // namespace quill
