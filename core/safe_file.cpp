/*
 * Replaces a file's whole content so the target is either the old file or the new one.
 * ReplaceFileContent first follows up to 16 symbolic links, then writes the bytes to a temporary
 * file beside the target, syncs and closes it, and renames it over the target. After a successful
 * rename the folder is synced; on any failure the temporary file is unlinked and false returned.
 */
#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace quill {
namespace {

// A single write may accept fewer bytes than asked, so this loops until everything is written,
// retrying after a signal interruption.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = path;
  // Replace the file a link names, not the link.
  for (int hops = 0; hops < 16 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) return false;
    // A relative link target is resolved against the folder holding the link.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file sits in the target's own folder, so the rename stays on one filesystem,
  // where it replaces the target in one step.
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  mode_t mode = 0644;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  // An EPERM from fchmod is tolerated, so the write still goes ahead with the temporary file's own
  // mode.
  bool ok = ::fchmod(fd, mode) == 0 || errno == EPERM;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Close runs even after a failed write, so the descriptor is always released; a failing close
  // also fails the whole call.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

}  // namespace quill
