#pragma once
// The frame of one message between instances: "QmB" and a version byte, the kind
// and the payload length (both u32 little-endian), then the payload.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quill {

inline constexpr std::size_t kBusFrameHeaderSize = 12;
inline constexpr std::size_t kDefaultBusPayloadCap = std::size_t{64} << 20;

struct BusFrame {
  std::uint32_t kind = 0;
  std::vector<std::uint8_t> payload;
};

std::array<std::uint8_t, kBusFrameHeaderSize> BusFrameHeader(std::uint32_t kind, std::uint32_t payload_size);

// Frames from a byte stream that arrives in pieces of any size. Bytes another
// process sent are trusted for nothing: a wrong magic or a length over the cap
// breaks the stream, and memory grows only with the bytes that really came.
class BusFrameDecoder {
 public:
  explicit BusFrameDecoder(std::size_t payload_cap = kDefaultBusPayloadCap) : payload_cap_(payload_cap) {}

  // False once the stream is broken; later bytes are ignored.
  bool Feed(std::span<const std::uint8_t> bytes);
  // The next complete frame, if one has arrived.
  std::optional<BusFrame> Next();
  bool broken() const { return broken_; }
  // True while part of a frame is waiting for the rest.
  bool mid_frame() const { return buffer_.size() > start_; }

 private:
  bool CheckHeader();

  std::size_t payload_cap_;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;  // where the first unread frame begins in buffer_
  bool broken_ = false;
};

}  // namespace quill
