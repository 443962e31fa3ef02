#include "net/private_folder.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quill {

PrivateFolderStatus PreparePrivateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return PrivateFolderStatus::kUnavailable;
  // lstat: a link planted by someone else must not lead us into their folder
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return PrivateFolderStatus::kUnavailable;
  bool ours = S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
  return ours ? PrivateFolderStatus::kReady : PrivateFolderStatus::kUnsafe;
}

}  // namespace quill
