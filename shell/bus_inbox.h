#pragma once
// Messages from other running copies reach the window only between commands: rows
// handed over in the middle of a save, or a device change in the middle of an
// import, would land in a half-done step. While a command runs they wait on the bus.
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

#include "core/busy.h"
#include "core/instance_bus.h"

namespace quill {

class BusInbox {
 public:
  using Handler = std::function<void(const BusMessage&)>;

  BusInbox(InstanceBus& bus, const BusyCounter& busy) : bus_(bus), busy_(busy) {}

  // The handler of one kind of message; messages of kinds nobody handles (from a
  // newer copy) are dropped.
  void On(std::uint32_t kind, Handler handler) { handlers_[kind] = std::move(handler); }
  // A handler that runs even while a command does: it only answers or refuses, and
  // must never change the document. Once one is set, a busy window reads the bus and
  // keeps the other messages aside, in order, until the command ends.
  void OnEvenWhenBusy(std::uint32_t kind, Handler handler) { urgent_handlers_[kind] = std::move(handler); }

  // Called when the bus has something and at every tick: hands over what arrived,
  // unless a command is running. Returns false while messages wait for it to end
  // (the caller stops watching the bus until then, and asks again at the next tick).
  bool Deliver();
  bool waiting() const { return waiting_; }

 private:
  InstanceBus& bus_;
  const BusyCounter& busy_;
  void Hand(const BusMessage& message);

  std::unordered_map<std::uint32_t, Handler> handlers_;
  std::unordered_map<std::uint32_t, Handler> urgent_handlers_;
  std::deque<BusMessage> held_;
  bool waiting_ = false;
  bool delivering_ = false;
};

}  // namespace quill
