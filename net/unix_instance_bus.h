#pragma once
// The instance bus over Unix-domain stream sockets: each running copy listens on
// a socket of its own in a private per-user folder, and a message travels on a
// connection of its own (a hello frame naming the sender, then the message).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/instance_bus.h"
#include "net/bus_frame.h"

namespace quill {

enum class BusOpenError {
  kNone,
  kUnsafeFolder,  // not a directory of ours, or open to group or others
  kNoFolder,      // could not be made
  kNoSocket,      // the listening socket could not be made (or its path is too long)
};

struct UnixInstanceBusOptions {
  std::size_t payload_cap = kDefaultBusPayloadCap;
  // How long a send may wait for a slow peer.
  std::chrono::milliseconds send_time_limit{5000};
};

// $XDG_RUNTIME_DIR/quillmap, or quillmap-<uid> in the temporary folder.
std::filesystem::path DefaultInstanceBusFolder();

class UnixInstanceBus final : public InstanceBus {
 public:
  // Makes `folder` (mode 0700) when it is missing and refuses one that others could reach.
  static std::unique_ptr<UnixInstanceBus> Open(const std::filesystem::path& folder,
                                               const UnixInstanceBusOptions& options, BusOpenError* error);
  ~UnixInstanceBus() override;
  UnixInstanceBus(const UnixInstanceBus&) = delete;
  UnixInstanceBus& operator=(const UnixInstanceBus&) = delete;

  const std::string& Id() const override { return id_; }
  std::vector<std::string> Peers() override;
  bool Send(const std::string& peer, std::uint32_t kind, std::span<const std::uint8_t> payload) override;
  int Broadcast(std::uint32_t kind, std::span<const std::uint8_t> payload) override;
  int WatchFd() const override { return epoll_fd_; }
  int Poll(const Receiver& receive) override;

  std::filesystem::path SocketPath() const;

 private:
  struct Connection;

  UnixInstanceBus(std::filesystem::path folder, const UnixInstanceBusOptions& options);
  bool Listen();
  std::vector<std::string> SocketIds() const;
  int Connect(const std::string& peer);
  void AcceptAll();
  int ReadAll(Connection& connection, const Receiver& receive);
  int Deliver(Connection& connection, const Receiver& receive);
  void Drop(std::size_t index);

  std::filesystem::path folder_;
  UnixInstanceBusOptions options_;
  std::string id_;
  int listen_fd_ = -1;
  int epoll_fd_ = -1;
  std::vector<std::unique_ptr<Connection>> connections_;  // in the order they were accepted
  std::vector<std::uint8_t> read_buffer_;
};

}  // namespace quill
