#pragma once
// The display form of a path: the home folder left out, the desktop and documents
// folders shown by their Spanish names, TomTom escapes in the file name decoded.
#include <string>
#include <string_view>

namespace quill {

// The user's folders, as absolute paths without a final '/'.
struct UserFolders {
  std::u16string home;
  std::u16string desktop;    // XDG_DESKTOP_DIR
  std::u16string documents;  // XDG_DOCUMENTS_DIR
};

// HOME, and the desktop and documents folders from the environment or
// $XDG_CONFIG_HOME/user-dirs.dirs, defaulting to ~/Desktop and ~/Documents.
UserFolders CurrentUserFolders();

std::u16string FriendlyPath(std::u16string_view path, const UserFolders& folders);
std::u16string FriendlyPath(std::u16string_view path);

}  // namespace quill
