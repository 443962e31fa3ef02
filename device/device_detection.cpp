/*
 * Polls the link until a device answers or the detection run ends, then probes the device's kind.
 */
#include "device/device_detection.h"

namespace quill {

DetectionResult DetectDevice(DeviceLink& link, bool was_connected, const DetectionTiming& timing) {
  DetectionResult result;
  const auto deadline = timing.now() + timing.window;
  while (true) {
    if (link.Reachable()) {
      result.connected = true;
      break;
    }
    // The loop ends after one attempt when the device was already connected or no wait is given.
    // Otherwise it ends when the wait says stop or the window has passed.
    if (was_connected || !timing.wait || !timing.wait(timing.retry) || timing.now() >= deadline) break;
  }
  if (result.connected) result.kind = link.DetectKind();
  return result;
}

std::vector<std::uint8_t> EncodeDeviceStateMessage(bool connected) { return {static_cast<std::uint8_t>(connected)}; }

std::optional<bool> DecodeDeviceStateMessage(std::span<const std::uint8_t> payload) {
  // Only a single byte of 0 or 1 is accepted.
  if (payload.size() != 1 || payload[0] > 1) return std::nullopt;
  return payload[0] == 1;
}

}  // namespace quill
