#pragma once
// Watches for the navigation device: a detection run at start-up and whenever the
// machine's network links change (the device's USB network link comes and goes), run
// off the window's thread; the state heard from and told to the other running copies.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "device/device_detection.h"

class QSocketNotifier;

namespace quill::app {

class BusLink;

class DeviceWatcher : public QObject {
  Q_OBJECT

 public:
  // `base_url` nullopt: the device endpoint is off and nothing is ever tried.
  DeviceWatcher(std::optional<std::string> base_url, BusLink* bus, QObject* parent);
  ~DeviceWatcher() override;

  const DeviceState& state() const { return state_; }
  bool detecting() const { return worker_.joinable(); }
  // A detection run unless one is going on.
  void StartDetection();
  // Tells the other copies: absent while files on the device change, present after.
  void Broadcast(bool connected);

 signals:
  // The device came or went (after a run, or as another copy said).
  void connectionChanged(bool was_connected, bool connected);

 private:
  enum class Run { kDetect, kKindOnly };
  void StartRun(Run run);
  void RunFinished(Run run, bool was_connected);
  void LinksChanged();
  void HeardFromPeer(bool connected);
  // Among the running copies the first one by id watches the links for all.
  bool FirstCopy() const;
  bool OpenLinkMonitor();

  std::optional<std::string> base_url_;
  BusLink* bus_ = nullptr;
  DeviceState state_;
  std::thread worker_;
  std::atomic<bool> stopping_{false};
  std::mutex wait_mutex_;
  std::condition_variable wake_;
  int link_socket_ = -1;
  QSocketNotifier* link_notifier_ = nullptr;
};

}  // namespace quill::app
