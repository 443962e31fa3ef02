/*
 * Decodes frames from a byte stream that arrives in pieces, and builds the 12-byte header for the
 * sending side. Feed drops the bytes already consumed from the front of buffer_, appends the new
 * piece and checks the next header. Next cuts out one complete frame, moves start_ past it and
 * checks the header that follows. broken_ is sticky: once it is set the buffer is freed, Feed
 * returns false and Next returns nothing, so callers Feed and then call Next until it comes back
 * empty.
 */
#include "net/bus_frame.h"

#include <algorithm>

namespace quill {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'm', 'B', 1};

void PutLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{at[i]} << (8 * i);
  return value;
}

}  // namespace

std::array<std::uint8_t, kBusFrameHeaderSize> BusFrameHeader(std::uint32_t kind, std::uint32_t payload_size) {
  std::array<std::uint8_t, kBusFrameHeaderSize> header{};
  std::copy(kMagic.begin(), kMagic.end(), header.begin());
  PutLe32(header.data() + 4, kind);
  PutLe32(header.data() + 8, payload_size);
  return header;
}

bool BusFrameDecoder::Feed(std::span<const std::uint8_t> bytes) {
  if (broken_) return false;
  if (start_ > 0) {
    // Consumed bytes are erased only here, so each Next is a pointer move rather than a shift of
    // the whole buffer.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return CheckHeader();
}

std::optional<BusFrame> BusFrameDecoder::Next() {
  std::size_t available = buffer_.size() - start_;
  if (broken_ || available < kBusFrameHeaderSize) return std::nullopt;
  const std::uint8_t* header = buffer_.data() + start_;
  std::size_t payload_size = GetLe32(header + 8);
  // With a 12-byte header announcing 5 payload bytes and 14 bytes available, 2 < 5, so the frame
  // waits for more input.
  if (available - kBusFrameHeaderSize < payload_size) return std::nullopt;
  BusFrame frame;
  frame.kind = GetLe32(header + 4);
  frame.payload.assign(header + kBusFrameHeaderSize, header + kBusFrameHeaderSize + payload_size);
  start_ += kBusFrameHeaderSize + payload_size;
  if (start_ == buffer_.size()) {
    // a big payload's buffer is not kept for the small frames that usually follow
    std::vector<std::uint8_t>().swap(buffer_);
    start_ = 0;
  }
  // Its result is not returned here; a caller sees a break through broken().
  CheckHeader();
  return frame;
}

// Looks at as much of the next header as has arrived, so a stranger's stream is
// refused at its first wrong byte.
bool BusFrameDecoder::CheckHeader() {
  std::size_t available = buffer_.size() - start_;
  const std::uint8_t* header = buffer_.data() + start_;
  // With only 2 bytes in, just 'Q' and 'm' are compared, so a wrong first byte breaks the stream
  // at once.
  std::size_t magic_bytes = std::min(available, kMagic.size());
  if (!std::equal(header, header + magic_bytes, kMagic.begin())) broken_ = true;
  // The length is checked as soon as the header is complete, before any of its payload is
  // buffered.
  if (available >= kBusFrameHeaderSize && GetLe32(header + 8) > payload_cap_) broken_ = true;
  if (broken_) {
    std::vector<std::uint8_t>().swap(buffer_);
    start_ = 0;
  }
  return !broken_;
}

}  // namespace quill
