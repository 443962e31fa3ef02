/*
 * Wraps the Unix-domain socket calls the instance bus needs. Every socket is made non-blocking and
 * close-on-exec, and both connecting and accepting check through SO_PEERCRED that the other end
 * runs as this user. Waiting is bounded by a steady_clock deadline turned into poll timeouts.
 */
#include "net/unix_socket.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  const std::string& text = path.native();
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // sun_path must hold the path plus a terminating zero, which the memset has already written; a
  // path of sizeof sun_path bytes or more is refused.
  if (text.empty() || text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.data(), text.size());
  return true;
}

// Another user's process on the other end is never talked to.
bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

int MillisecondsLeft(SocketDeadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A deadline already passed gives 0, which callers treat as time up.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitWritable(int fd, SocketDeadline deadline) {
  for (;;) {
    int wait = MillisecondsLeft(deadline);
    if (wait == 0) return false;
    pollfd entry{fd, POLLOUT, 0};
    int ready = ::poll(&entry, 1, wait);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

int ListenUnixSocket(const std::filesystem::path& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The socket file exists once bind succeeded, so it is removed when listen then fails.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    if (::listen(fd, SOMAXCONN) == 0) return fd;
    ::unlink(path.c_str());
  }
  ::close(fd);
  return -1;
}

ConnectResult ConnectUnixSocket(const std::filesystem::path& path, SocketDeadline deadline, int* fd) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return ConnectResult::kFailed;
  int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return ConnectResult::kFailed;
  int result = ::connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // a listener with a full queue: try again now and then until the deadline
  while (result != 0 && errno == EAGAIN && MillisecondsLeft(deadline) > 0) {
    ::poll(nullptr, 0, 5);
    result = ::connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  // Taken before close, which may change errno.
  bool refused = result != 0 && errno == ECONNREFUSED;
  // A listener of another user gives kFailed rather than kRefused, so the caller keeps its file.
  if (result != 0 || !PeerIsThisUser(socket_fd)) {
    ::close(socket_fd);
    return refused ? ConnectResult::kRefused : ConnectResult::kFailed;
  }
  *fd = socket_fd;
  return ConnectResult::kConnected;
}

int AcceptUnixSocket(int listen_fd) {
  for (;;) {
    int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Interrupted or aborted accepts are retried; any other failure, including none waiting,
      // returns -1.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    // Connections from other users are closed and the loop moves on to the next waiting one.
    if (PeerIsThisUser(fd)) return fd;
    ::close(fd);
  }
}

bool WriteAllBy(int fd, std::span<const std::uint8_t> bytes, SocketDeadline deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a peer that went away is a failed send, not a SIGPIPE for the window
    ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full socket buffer waits for room until the deadline.
      if (!WaitWritable(fd, deadline)) return false;
    } else {
      // A send that wrote nothing, or failed otherwise, ends the write.
      return false;
    }
  }
  return true;
}

}  // namespace quill
