/*
 * Builds and parses the four bus payloads of a hand-over, every integer as 32-bit little-endian.
 * Each Encode function appends fields in the order its Decode counterpart reads them with
 * ByteReader: the token first, then the message's own fields. Decoders check the exact payload
 * size before reading and reject enum bytes outside the declared values before casting, so a
 * payload from another process cannot produce an unlisted WindowClass, Readiness or
 * HandoverLayout.
 */
#include "shell/handover_messages.h"

#include "core/byte_reader.h"

namespace quill {
namespace {

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The values of HandoverLayout's three members.
bool KnownLayout(std::uint8_t value) { return value >= 1 && value <= 3; }

}  // namespace

std::vector<std::uint8_t> EncodeQuery(std::uint32_t token) {
  std::vector<std::uint8_t> out;
  PutLe32(out, token);
  return out;
}

std::vector<std::uint8_t> EncodeAnswer(const HandoverAnswer& answer) {
  std::vector<std::uint8_t> out;
  PutLe32(out, answer.token);
  // Six bytes in all: the token, then one byte each for window class and readiness.
  out.push_back(static_cast<std::uint8_t>(answer.window_class));
  out.push_back(static_cast<std::uint8_t>(answer.readiness));
  return out;
}

std::vector<std::uint8_t> EncodeRows(std::uint32_t token, HandoverLayout layout, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  // A five-byte header, four bytes of token and one of layout, followed by the layout's data
  // unchanged.
  out.reserve(5 + data.size());
  PutLe32(out, token);
  out.push_back(static_cast<std::uint8_t>(layout));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> EncodeReceived(const HandoverReceived& received) {
  std::vector<std::uint8_t> out;
  PutLe32(out, received.token);
  PutLe32(out, received.inserted);
  PutLe32(out, received.message_id);
  return out;
}

std::optional<std::uint32_t> DecodeQuery(std::span<const std::uint8_t> payload) {
  // Exactly four bytes, so the reader cannot run past the payload.
  if (payload.size() != 4) return std::nullopt;
  ByteReader reader(payload);
  return reader.Le32();
}

std::optional<HandoverAnswer> DecodeAnswer(std::span<const std::uint8_t> payload) {
  if (payload.size() != 6) return std::nullopt;
  ByteReader reader(payload);
  HandoverAnswer answer;
  answer.token = reader.Le32();
  const std::uint8_t window_class = reader.U8();
  const std::uint8_t readiness = reader.U8();
  // Unknown values are refused before the casts below.
  if (window_class != 1 && window_class != 2) return std::nullopt;
  if (readiness != 1 && readiness != 2 && readiness != 7) return std::nullopt;
  answer.window_class = static_cast<WindowClass>(window_class);
  answer.readiness = static_cast<Readiness>(readiness);
  return answer;
}

std::optional<HandoverRows> DecodeRows(std::span<const std::uint8_t> payload) {
  // The size < 5 test comes first, so the subtraction cannot wrap; empty data still passes here
  // and is refused later by DecodeHandoverLayout for lack of an end mark.
  if (payload.size() < 5 || payload.size() - 5 > kHandoverPayloadCap || !KnownLayout(payload[4]))
    return std::nullopt;
  ByteReader reader(payload);
  HandoverRows rows;
  rows.token = reader.Le32();
  rows.layout = static_cast<HandoverLayout>(payload[4]);
  // A view into the payload: rows.data is valid only while the message's payload lives.
  rows.data = payload.subspan(5);
  return rows;
}

std::optional<HandoverReceived> DecodeReceived(std::span<const std::uint8_t> payload) {
  // Twelve bytes: token, inserted count and message id.
  if (payload.size() != 12) return std::nullopt;
  ByteReader reader(payload);
  HandoverReceived received;
  received.token = reader.Le32();
  received.inserted = reader.Le32();
  received.message_id = reader.Le32();
  return received;
}

}  // namespace quill
