#pragma once
// A folder only this user can reach, for files other users must not touch.
#include <filesystem>

namespace quill {

enum class PrivateFolderStatus { kReady, kUnsafe, kUnavailable };

// Makes `folder` with mode 0700 when it is missing. An existing one must be a real
// directory (not a link) owned by this user with no group or other permissions.
PrivateFolderStatus PreparePrivateFolder(const std::filesystem::path& folder);

}  // namespace quill
