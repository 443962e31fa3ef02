#pragma once
// Replacing a file so that a crash or a full disk never leaves half a file.
#include <filesystem>
#include <string_view>

namespace quill {

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and
// renames it over the target (a symbolic link is followed, so the file it names is
// replaced). The target's permission bits are kept. False when anything failed; the
// old file is then untouched and the temporary file removed.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quill
