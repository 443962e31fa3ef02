#pragma once
// How running copies of the editor find and talk to each other: device state
// changes go to every copy, rows are handed from one window to another.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quill {

// One message as it arrived, whole and checked.
struct BusMessage {
  std::string sender;  // the sending instance's id
  std::uint32_t kind = 0;
  std::vector<std::uint8_t> payload;
};

class InstanceBus {
 public:
  using Receiver = std::function<void(const BusMessage&)>;

  virtual ~InstanceBus() = default;
  // This instance's id, unique among the running copies.
  virtual const std::string& Id() const = 0;
  // The ids of the other running copies that answer now.
  virtual std::vector<std::string> Peers() = 0;
  // False when the peer is gone or did not take the whole message in time.
  virtual bool Send(const std::string& peer, std::uint32_t kind, std::span<const std::uint8_t> payload) = 0;
  // The number of peers that took the message.
  virtual int Broadcast(std::uint32_t kind, std::span<const std::uint8_t> payload) = 0;
  // Becomes readable when Poll has something to do; -1 when there is nothing to watch.
  virtual int WatchFd() const = 0;
  // Never waits: hands every message complete by now to `receive`, in the order each
  // peer sent them; returns how many.
  virtual int Poll(const Receiver& receive) = 0;
};

}  // namespace quill
