#pragma once
// Whether a device is plugged in, and which kind, as the detection worker finds out
// and the window and the other running copies share it.
//   DeviceState state;                  atomics: the worker writes, the window reads
//   DetectDevice(link, was_connected, timing)   one detection run
//   EncodeDeviceStateMessage / DecodeDeviceStateMessage   the bus message between copies
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "device/device_link.h"

namespace quill {

class DeviceState {
 public:
  bool connected() const { return connected_.load(); }
  // Meaningful only while connected; kept when the device goes away.
  int kind() const { return kind_.load(); }
  void SetConnected(bool connected) { connected_.store(connected); }
  void SetKind(int kind) { kind_.store(kind); }

 private:
  std::atomic<bool> connected_{false};
  std::atomic<int> kind_{kDeviceKindNone};
};

struct DetectionTiming {
  // From no device, attempts go on this long; a device already known gets one attempt.
  std::chrono::milliseconds window{16000};
  std::chrono::milliseconds retry{1000};
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  // Waits between attempts; false when the run must end at once (the program closes).
  std::function<bool(std::chrono::milliseconds)> wait;
};

struct DetectionResult {
  bool connected = false;
  int kind = kDeviceKindNone;  // probed only when connected
};

DetectionResult DetectDevice(DeviceLink& link, bool was_connected, const DetectionTiming& timing);

// The bus message that tells the other copies the device's state.
inline constexpr std::uint32_t kDeviceStateMessage = 0x8002;
std::vector<std::uint8_t> EncodeDeviceStateMessage(bool connected);
// nullopt for a payload of another shape.
std::optional<bool> DecodeDeviceStateMessage(std::span<const std::uint8_t> payload);

}  // namespace quill
