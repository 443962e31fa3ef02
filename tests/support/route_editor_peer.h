#pragma once
// A stand-in for the route editor on the bus: answers readiness queries as the route
// editor's class, keeps the rows it is sent and confirms them, or stays silent. It
// can also hand rows to a window. Runs on a thread of its own.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>

#include "net/unix_instance_bus.h"
#include "shell/handover_messages.h"

namespace quill::testing {

class RouteEditorPeer {
 public:
  enum class Behaviour { kReady, kBusy, kSilent, kAnswersButNeverConfirms };

  RouteEditorPeer(const std::filesystem::path& bus_folder, Behaviour behaviour) : behaviour_(behaviour) {
    BusOpenError error;
    bus_ = UnixInstanceBus::Open(bus_folder, UnixInstanceBusOptions{}, &error);
    thread_ = std::thread([this] { Run(); });
  }
  ~RouteEditorPeer() {
    stop_ = true;
    thread_.join();
  }

  const std::string& id() const { return bus_->Id(); }

  std::vector<std::vector<BlockRecord>> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::vector<HandoverReceived> confirmations() {
    std::lock_guard lock(mutex_);
    return confirmations_;
  }

  // Sends rows to a window as the route editor does, raw bytes and all.
  void SendRows(const std::string& window, HandoverLayout layout, std::span<const std::uint8_t> data) {
    std::lock_guard lock(mutex_);
    bus_->Send(window, kHandoverRowsKind, EncodeRows(++token_, layout, data));
  }
  void SendRaw(const std::string& window, std::uint32_t kind, std::span<const std::uint8_t> payload) {
    std::lock_guard lock(mutex_);
    bus_->Send(window, kind, payload);
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd fd{bus_->WatchFd(), POLLIN, 0};
      ::poll(&fd, 1, 10);
      std::lock_guard lock(mutex_);
      bus_->Poll([this](const BusMessage& m) { Hear(m); });
    }
  }

  void Hear(const BusMessage& m) {
    if (behaviour_ == Behaviour::kSilent) return;
    if (auto token = DecodeQuery(m.payload); m.kind == kHandoverQueryKind && token) {
      const Readiness readiness = behaviour_ == Behaviour::kBusy ? Readiness::kBusy : Readiness::kReady;
      bus_->Send(m.sender, kHandoverAnswerKind, EncodeAnswer({*token, WindowClass::kRouteEditor, readiness}));
    } else if (auto rows = DecodeRows(m.payload); m.kind == kHandoverRowsKind && rows) {
      if (behaviour_ == Behaviour::kAnswersButNeverConfirms) return;
      auto records = DecodeHandoverLayout(rows->data, rows->layout);
      if (records) received_.push_back(*records);
      bus_->Send(m.sender, kHandoverReceivedKind,
                 EncodeReceived({rows->token, records ? static_cast<std::uint32_t>(records->size()) : 0u,
                                 records ? 0u : 14478u}));
    } else if (auto confirmation = DecodeReceived(m.payload); m.kind == kHandoverReceivedKind && confirmation) {
      confirmations_.push_back(*confirmation);
    }
  }

  Behaviour behaviour_;
  std::unique_ptr<UnixInstanceBus> bus_;
  std::mutex mutex_;
  std::vector<std::vector<BlockRecord>> received_;
  std::vector<HandoverReceived> confirmations_;
  std::uint32_t token_ = 1000;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace quill::testing
