/*
 * Asks peers over the bus whether they take rows, sends rows and waits for replies. Every question
 * or transfer gets a fresh token and a pending_ entry before its message goes out; Hear, called
 * from the inbox while WaitUntil pumps the bus, marks the entry heard and stores the reply; the
 * asking method then reads the entry and erases it, so later replies to that token are dropped.
 * Probe entries differ: nobody waits on them, so Hear notes whether a route editor answered and
 * erases them itself. The pump must deliver to the inbox that Attach registered with, or no wait
 * ends before its limit.
 */
#include "shell/handover_sender.h"

#include <poll.h>

#include <algorithm>

#include "core/string_ids.h"
#include "shell/handover_layouts.h"

namespace quill {

HandoverSender::Pending HandoverSender::PendingFor(const std::string& peer, bool probe) {
  Pending pending;
  pending.peer = peer;
  pending.probe = probe;
  return pending;
}

void HandoverSender::Attach(BusInbox& inbox) {
  inbox.OnEvenWhenBusy(kHandoverAnswerKind, [this](const BusMessage& m) { Hear(m); });
  inbox.OnEvenWhenBusy(kHandoverReceivedKind, [this](const BusMessage& m) { Hear(m); });
}

// Only replies to our own questions count, and only from the peer that was asked.
void HandoverSender::Hear(const BusMessage& message) {
  std::optional<std::uint32_t> token;
  std::optional<HandoverAnswer> answer;
  std::optional<HandoverReceived> received;
  // Each kind goes only through its own decoder; a payload that fails to decode is ignored like an
  // unknown token.
  if (message.kind == kHandoverAnswerKind && (answer = DecodeAnswer(message.payload))) token = answer->token;
  if (message.kind == kHandoverReceivedKind && (received = DecodeReceived(message.payload))) token = received->token;
  if (!token) return;
  const auto it = pending_.find(*token);
  // Only the first reply per token counts; a repeat from the same peer changes nothing.
  if (it == pending_.end() || it->second.heard || it->second.peer != message.sender) return;
  it->second.heard = true;
  if (answer) it->second.answer = *answer;
  if (received) it->second.received = *received;
  if (it->second.probe) {
    // Accumulates over all answers to the current probe.
    route_editor_this_probe_ |= answer && answer->window_class == WindowClass::kRouteEditor;
    pending_.erase(it);
  }
}

void HandoverSender::Probe() {
  // Probe entries still here were never answered; they are dropped so the map does not grow with
  // each probe.
  std::erase_if(pending_, [](const auto& entry) { return entry.second.probe; });
  // Answers to a probe arrive only after Probe returns, so the last finished probe is kept beside
  // the current one for route_editor_seen.
  route_editor_last_probe_ = route_editor_this_probe_;
  route_editor_this_probe_ = false;
  for (const std::string& peer : bus_.Peers()) {
    const std::uint32_t token = NextToken();
    pending_[token] = PendingFor(peer, true);
    // A query that could not be sent leaves no entry behind.
    if (!bus_.Send(peer, kHandoverQueryKind, EncodeQuery(token))) pending_.erase(token);
  }
}

void HandoverSender::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  constexpr std::chrono::milliseconds kSlice{20};
  while (!done()) {
    // The time left is truncated to whole milliseconds, so less than one ends the wait. Example:
    // with a 500 ms limit and no replies, the pump runs at most 20 ms at a time and done is
    // checked between slices.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pump_(std::min(left, kSlice));
  }
}

std::vector<HandoverSender::PeerAnswer> HandoverSender::AskAll() {
  std::vector<std::uint32_t> tokens;
  for (const std::string& peer : bus_.Peers()) {
    const std::uint32_t token = NextToken();
    pending_[token] = PendingFor(peer, false);
    if (bus_.Send(peer, kHandoverQueryKind, EncodeQuery(token))) {
      tokens.push_back(token);
    } else {
      pending_.erase(token);
    }
  }
  // Waits until every question that went out is answered or the readiness limit passes; peers
  // whose send failed are not waited on.
  WaitUntil([&] { return std::all_of(tokens.begin(), tokens.end(), [&](auto t) { return pending_[t].heard; }); },
            waits_.readiness);
  std::vector<PeerAnswer> answers;
  for (std::uint32_t t : tokens) {
    if (pending_[t].heard) answers.push_back({pending_[t].peer, pending_[t].answer});
    // Every token is erased, answered or not, so a late answer finds no entry.
    pending_.erase(t);
  }
  return answers;
}

std::optional<HandoverAnswer> HandoverSender::Ask(const std::string& peer) {
  const std::uint32_t token = NextToken();
  pending_[token] = PendingFor(peer, false);
  std::optional<HandoverAnswer> answer;
  if (bus_.Send(peer, kHandoverQueryKind, EncodeQuery(token))) {
    WaitUntil([&] { return pending_[token].heard; }, waits_.readiness);
    if (pending_[token].heard) answer = pending_[token].answer;
  }
  pending_.erase(token);
  return answer;
}

HandoverReceived HandoverSender::Send(const std::string& peer, HandoverLayout layout,
                                      std::span<const std::uint8_t> data) {
  const std::uint32_t token = NextToken();
  pending_[token] = PendingFor(peer, false);
  HandoverReceived result;
  // Stays kRouteEditorBusy with nothing inserted when the send fails or no confirmation comes
  // within the confirmation limit.
  result.message_id = msg::kRouteEditorBusy;
  if (bus_.Send(peer, kHandoverRowsKind, EncodeRows(token, layout, data))) {
    WaitUntil([&] { return pending_[token].heard; }, waits_.confirmation);
    // The receiver's reply replaces the default whole, its message id included.
    if (pending_[token].heard) result = pending_[token].received;
  }
  pending_.erase(token);
  return result;
}

HandoverSender::Pump BusPump(InstanceBus& bus, BusInbox& inbox) {
  return [&bus, &inbox](std::chrono::milliseconds wait) {
    pollfd fd{bus.WatchFd(), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(wait.count()));
    // Runs whatever poll returned, on data or on timeout alike.
    inbox.Deliver();
  };
}

int SendRowsToRouteEditor(HandoverSender& sender, const Document& doc, const std::vector<int>& rows) {
  for (const auto& [peer, answer] : sender.AskAll()) {
    if (answer.window_class != WindowClass::kRouteEditor || answer.readiness != Readiness::kReady) continue;
    // Encoded only once a ready route editor is found, and only the first one is tried: its result
    // is returned whatever it is.
    const auto data = EncodeHandoverLayout(HandoverRecords(doc, rows), HandoverLayout::kNamePosition);
    // The size test matches the cap DecodeRows applies on the receiving side, so rows it would
    // refuse are never sent.
    if (data.size() > kHandoverPayloadCap) return msg::kSendOutOfMemory;
    // Any non-zero message id from the receiver is reported as kRouteEditorBusy.
    return sender.Send(peer, HandoverLayout::kNamePosition, data).message_id == 0 ? 0 : msg::kRouteEditorBusy;
  }
  return msg::kRouteEditorBusy;
}

}  // namespace quill
