#pragma once
// The bus messages of a hand-over: a readiness query and its answer, the rows, and
// the receiver's confirmation. Payloads come from another process and are checked
// to the byte before use.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shell/handover_layouts.h"

namespace quill {

inline constexpr std::uint32_t kHandoverQueryKind = 0x48560001;
inline constexpr std::uint32_t kHandoverAnswerKind = 0x48560002;
inline constexpr std::uint32_t kHandoverRowsKind = 0x48560003;
inline constexpr std::uint32_t kHandoverReceivedKind = 0x48560004;

// Who answers on the bus: our windows, or the route editor.
enum class WindowClass : std::uint8_t { kEditor = 1, kRouteEditor = 2 };

// The readiness answers.
enum class Readiness : std::uint8_t { kBusy = 1, kNotPlainPois = 2, kReady = 7 };

struct HandoverAnswer {
  std::uint32_t token = 0;
  WindowClass window_class = WindowClass::kEditor;
  Readiness readiness = Readiness::kBusy;
};

struct HandoverRows {
  std::uint32_t token = 0;
  HandoverLayout layout = HandoverLayout::kNamePosition;
  std::span<const std::uint8_t> data;  // into the message's payload
};

struct HandoverReceived {
  std::uint32_t token = 0;
  std::uint32_t inserted = 0;
  std::uint32_t message_id = 0;  // 0 when the rows were taken, else why not
};

std::vector<std::uint8_t> EncodeQuery(std::uint32_t token);
std::vector<std::uint8_t> EncodeAnswer(const HandoverAnswer& answer);
std::vector<std::uint8_t> EncodeRows(std::uint32_t token, HandoverLayout layout, std::span<const std::uint8_t> data);
std::vector<std::uint8_t> EncodeReceived(const HandoverReceived& received);

std::optional<std::uint32_t> DecodeQuery(std::span<const std::uint8_t> payload);
std::optional<HandoverAnswer> DecodeAnswer(std::span<const std::uint8_t> payload);
std::optional<HandoverRows> DecodeRows(std::span<const std::uint8_t> payload);
std::optional<HandoverReceived> DecodeReceived(std::span<const std::uint8_t> payload);

}  // namespace quill
