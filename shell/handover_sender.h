#pragma once
// The sending end of a hand-over: asking peers whether they take rows now, sending
// them and waiting for the receiver's confirmation, every wait bounded.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/instance_bus.h"
#include "shell/bus_inbox.h"
#include "shell/handover_messages.h"

namespace quill {

// How long a sender waits: for a readiness answer, and for the receiver to confirm
// that it took the rows.
struct HandoverWaits {
  std::chrono::milliseconds readiness{500};
  std::chrono::milliseconds confirmation{10000};
};

class HandoverSender {
 public:
  // Waits at most the given time for the bus to bring something, and hands it to the
  // inbox (the window lets its events through meanwhile).
  using Pump = std::function<void(std::chrono::milliseconds)>;

  HandoverSender(InstanceBus& bus, Pump pump, HandoverWaits waits = {})
      : bus_(bus), pump_(std::move(pump)), waits_(waits) {}
  void Attach(BusInbox& inbox);
  void Hear(const BusMessage& message);

  struct PeerAnswer {
    std::string peer;
    HandoverAnswer answer;
  };
  // Asks every peer at once; the answers that came in time.
  std::vector<PeerAnswer> AskAll();
  // The answer of one peer, or nullopt when it said nothing in time.
  std::optional<HandoverAnswer> Ask(const std::string& peer);
  // Asks every peer without waiting. A route editor that answers this probe or the
  // one before counts as running.
  void Probe();
  bool route_editor_seen() const { return route_editor_this_probe_ || route_editor_last_probe_; }
  // Sends rows and waits for the receiver to confirm them. A receiver that stays
  // silent gives 14476, as one that refused.
  HandoverReceived Send(const std::string& peer, HandoverLayout layout, std::span<const std::uint8_t> data);

 private:
  std::uint32_t NextToken() { return ++last_token_; }
  void WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

  InstanceBus& bus_;
  Pump pump_;
  HandoverWaits waits_;
  std::uint32_t last_token_ = 0;
  // Questions and transfers waiting for their peer, by token.
  struct Pending {
    std::string peer;
    bool heard = false;
    HandoverAnswer answer;
    HandoverReceived received;
    bool probe = false;
  };
  static Pending PendingFor(const std::string& peer, bool probe);

  std::map<std::uint32_t, Pending> pending_;
  bool route_editor_this_probe_ = false;
  bool route_editor_last_probe_ = false;
};

// The pump of a program without an event loop: waits on the bus's descriptor, then
// hands what came to the inbox.
HandoverSender::Pump BusPump(InstanceBus& bus, BusInbox& inbox);

// "Añadir ITNs": the rows, in layout 1, to the first route editor that answers ready.
// 0, 14477 when they are too many for one transfer, or 14476 when no route editor
// answered ready or it did not confirm.
int SendRowsToRouteEditor(HandoverSender& sender, const Document& doc, const std::vector<int>& rows);

}  // namespace quill
