#include "core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quill {
namespace {

// Writes are gathered to this size before they go to the system.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file a path names after following its links.
std::filesystem::path ResolveLinks(std::filesystem::path target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int hops = 0; hops < 16 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(ResolveLinks(std::move(target))) {}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Start() {
  temp_ = (FolderOf(target_) / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  mode_t mode = 0644;
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  return ::fchmod(fd_, mode) == 0 || errno == EPERM;
}

bool FileReplacement::Flush() {
  if (buffer_.empty()) return true;
  const bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
  Written(buffer_.size());
  buffer_.clear();
  return ok;
}

void FileReplacement::Written(std::size_t size) {
  // Start putting what is written on disk now, so the flush at the commit finds
  // little left to do instead of waiting for the whole file.
  ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
  written_ += size;
}

bool FileReplacement::Create() {
  if (failed_) return false;
  if (fd_ < 0 && !Start()) return !(failed_ = true);
  return true;
}

bool FileReplacement::Write(const void* data, std::size_t size) {
  if (!Create()) return false;
  const auto* bytes = static_cast<const char*>(data);
  if (buffer_.size() + size <= kBufferBytes) {
    if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
    buffer_.append(bytes, size);
    return true;
  }
  // A big piece goes straight to the system after what was gathered before it.
  if (!Flush() || !WriteAll(fd_, bytes, size)) return !(failed_ = true);
  Written(size);
  return true;
}

bool FileReplacement::Commit() {
  if (failed_) {
    Abandon();
    return false;
  }
  if (fd_ < 0 && !Start()) {
    Abandon();
    return false;
  }
  bool ok = Flush() && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    // Make the rename itself durable.
    int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  Abandon();
  return false;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  failed_ = true;
  buffer_.clear();
}

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes) {
  FileReplacement file(path);
  return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace quill
