/*
 * Implements the device watcher. Construction subscribes to device-state messages from other
 * copies. When a base URL exists, it also opens a NETLINK_ROUTE socket for link changes and starts
 * a first detection. Each run happens on one worker thread with its own HTTP client and
 * DeviceLink, and the result goes into state_. RunFinished, queued back to the object's thread,
 * joins the worker, then broadcasts and signals any change. stopping_, wait_mutex_ and wake_ let
 * the destructor cut short a waiting or requesting worker before joining it.
 */
#include "app/device_watcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>

#include "app/bus_link.h"
#include "net/curl_http_client.h"

namespace quill::app {

DeviceWatcher::DeviceWatcher(std::optional<std::string> base_url, BusLink* bus, QObject* parent)
    : QObject(parent), base_url_(std::move(base_url)), bus_(bus) {
  if (bus_ && bus_->inbox()) {
    // Heard even while a command runs: a device that went away ends its dialog.
    bus_->inbox()->OnEvenWhenBusy(kDeviceStateMessage, [this](const BusMessage& message) {
      if (std::optional<bool> connected = DecodeDeviceStateMessage(message.payload)) HeardFromPeer(*connected);
    });
  }
  // Without a base URL no socket is opened and no run is started, though peers' messages are still
  // heard.
  if (!base_url_) return;
  OpenLinkMonitor();
  StartDetection();
}

DeviceWatcher::~DeviceWatcher() {
  {
    // stopping_ is set under the mutex, so a worker about to wait cannot miss the notification
    // that follows.
    std::lock_guard lock(wait_mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // The notifier is deleted before the socket it watches is closed.
  delete link_notifier_;
  if (link_socket_ >= 0) ::close(link_socket_);
}

bool DeviceWatcher::OpenLinkMonitor() {
  link_socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (link_socket_ < 0) return false;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  // Subscribes to network link notifications only.
  address.nl_groups = RTMGRP_LINK;
  if (::bind(link_socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(link_socket_);
    link_socket_ = -1;
    return false;
  }
  link_notifier_ = new QSocketNotifier(link_socket_, QSocketNotifier::Read);
  connect(link_notifier_, &QSocketNotifier::activated, this, [this] { LinksChanged(); });
  return true;
}

void DeviceWatcher::LinksChanged() {
  // The messages only say that something changed; what changed is the device's to answer.
  char buffer[8192];
  // Drains every queued message; the non-blocking recv returns -1 once the queue is empty.
  while (::recv(link_socket_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
  // Only the copy with the lowest id starts detection on link changes; the other copies hear the
  // result through the bus broadcast.
  if (!detecting() && FirstCopy()) StartDetection();
}

bool DeviceWatcher::FirstCopy() const {
  if (!bus_ || !bus_->bus()) return true;
  const std::vector<std::string> peers = bus_->bus()->Peers();
  const std::string& own = bus_->bus()->Id();
  // Returns true when no peer id sorts before this copy's id. For example, with peers {"b","c"},
  // own id "a" gives true and own id "c" gives false.
  return std::none_of(peers.begin(), peers.end(), [&own](const std::string& peer) { return peer < own; });
}

void DeviceWatcher::StartDetection() { StartRun(Run::kDetect); }

void DeviceWatcher::StartRun(Run run) {
  // A second run is dropped while a worker exists. detecting() stays true until RunFinished or the
  // destructor joins the thread.
  if (!base_url_ || detecting()) return;
  const bool was_connected = state_.connected();
  // The base URL is copied into the lambda, so the worker does not read base_url_.
  worker_ = std::thread([this, run, was_connected, base = *base_url_] {
    CurlHttpClient http([this] { return stopping_.load(); }, DeviceHttpTimeouts());
    DeviceLink link(http, base);
    if (run == Run::kDetect) {
      DetectionTiming timing;
      timing.wait = [this](std::chrono::milliseconds how_long) {
        std::unique_lock lock(wait_mutex_);
        // Returns true when the full wait elapsed, and false when stopping woke it early.
        return !wake_.wait_for(lock, how_long, [this] { return stopping_.load(); });
      };
      const DetectionResult result = DetectDevice(link, was_connected, timing);
      // After a stop the worker exits without touching state_ or queueing RunFinished; the
      // destructor joins it.
      if (stopping_) return;
      state_.SetConnected(result.connected);
      if (result.connected) state_.SetKind(result.kind);
    } else {
      const int kind = link.DetectKind();
      if (stopping_) return;
      state_.SetKind(kind);
    }
    // Queued so that RunFinished runs on the object's thread, where it can join this worker.
    QMetaObject::invokeMethod(this, [this, run, was_connected] { RunFinished(run, was_connected); },
                              Qt::QueuedConnection);
  });
}

void DeviceWatcher::RunFinished(Run run, bool was_connected) {
  if (worker_.joinable()) worker_.join();
  // Kind-only runs stay silent, as do runs that end in the same connection state.
  if (run == Run::kKindOnly || was_connected == state_.connected()) return;
  Broadcast(state_.connected());
  emit connectionChanged(was_connected, state_.connected());
}

void DeviceWatcher::HeardFromPeer(bool connected) {
  const bool was_connected = state_.connected();
  state_.SetConnected(connected);
  // A peer's report updates the state at once. The kind is then fetched by a kind-only run, which
  // is skipped if a run is already going.
  if (connected) StartRun(Run::kKindOnly);
  if (was_connected != connected) emit connectionChanged(was_connected, connected);
}

void DeviceWatcher::Broadcast(bool connected) {
  if (!bus_ || !bus_->bus()) return;
  const std::vector<std::uint8_t> payload = EncodeDeviceStateMessage(connected);
  bus_->bus()->Broadcast(kDeviceStateMessage, payload);
}

}  // namespace quill::app
