#pragma once
// The socket calls the instance bus is made of, each checked and time-limited.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>

namespace quill {

using SocketDeadline = std::chrono::steady_clock::time_point;

enum class ConnectResult { kConnected, kRefused, kFailed };

// A listening, non-blocking socket at `path`; -1 on failure.
int ListenUnixSocket(const std::filesystem::path& path);
// A non-blocking socket connected to `path` by `deadline` whose listener runs as this user;
// kRefused when nobody listens there any more.
ConnectResult ConnectUnixSocket(const std::filesystem::path& path, SocketDeadline deadline, int* fd);
// The next waiting connection of a listening socket, non-blocking, from this user only;
// -1 when none waits.
int AcceptUnixSocket(int listen_fd);
// Writes every byte by `deadline`; false when the peer went away or was too slow.
bool WriteAllBy(int fd, std::span<const std::uint8_t> bytes, SocketDeadline deadline);

}  // namespace quill
