/*
 * Decides whether this window takes rows, and puts them into the document. ReadinessOf is
 * consulted when answering a query, before decoding rows, and again after an open cell edit is
 * finished. HandoverReceiver listens through BusInbox, decodes the message header, hands the rows
 * to ReceiveHandoverRows at the document's receive position, and replies to the sender with a
 * HandoverReceived.
 */
#include "shell/handover_receiver.h"

#include "core/progress.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "editing/received_rows.h"

namespace quill {

Readiness ReadinessOf(const Document& doc) {
  // Busy is tested first, so a busy window holding a non-plain document answers busy.
  if (doc.busy.busy()) return Readiness::kBusy;
  if (doc.kind != DocumentKind::Plain) return Readiness::kNotPlainPois;
  return Readiness::kReady;
}

ReceiveOutcome ReceiveHandoverRows(HandoverIntake& intake, HandoverLayout layout, std::span<const std::uint8_t> data,
                                   int position) {
  Document& doc = *intake.doc;
  // This refusal shows nothing and decodes nothing.
  if (ReadinessOf(doc) != Readiness::kReady) return {0, msg::kRouteEditorBusy};
  const auto records = DecodeHandoverLayout(data, layout);
  if (!records) {
    intake.prompter->Ask(msg::kReceiveFailed, {}, Buttons::Ok, MessageIcon::Information);
    return {0, msg::kReceiveFailed};
  }
  if (intake.finish_cell_edit) intake.finish_cell_edit();
  // Finishing the edit may have run a command of its own; rows never arrive inside one.
  if (ReadinessOf(doc) != Readiness::kReady) return {0, msg::kRouteEditorBusy};
  if (intake.status != nullptr) Progress(intake.status).ShowStatus(LoadText(msg::kReceivingRows));
  const bool full_rows = layout == HandoverLayout::kFullRow;
  const bool favourites = intake.favourites_document && intake.favourites_document();
  // The last argument is false for a favourites document.
  const ReceivedRows received = ReceiveRowsAt(doc, position, *records, full_rows, *intake.prompter, !favourites);
  doc.status_reset = true;
  // Message 0 is what SendRowsToRouteEditor reads as taken.
  return {received.inserted, 0};
}

void HandoverReceiver::Attach(BusInbox& inbox) {
  // Registered to run even while busy, so a busy window still answers kBusy instead of leaving the
  // sender to wait out its limit.
  inbox.OnEvenWhenBusy(kHandoverQueryKind, [this](const BusMessage& m) { HearQuery(m); });
  inbox.OnEvenWhenBusy(kHandoverRowsKind, [this](const BusMessage& m) { HearRows(m); });
}

void HandoverReceiver::HearQuery(const BusMessage& message) {
  const auto token = DecodeQuery(message.payload);
  // A query without a readable token gets no answer; the asker's wait then runs out.
  if (!token) return;
  bus_.Send(message.sender, kHandoverAnswerKind, EncodeAnswer({*token, own_class_, ReadinessOf(*intake_.doc)}));
}

void HandoverReceiver::HearRows(const BusMessage& message) {
  const auto rows = DecodeRows(message.payload);
  HandoverReceived reply;
  if (!rows) {
    reply.message_id = msg::kReceiveFailed;
    // Without a readable header there is no token to confirm; a busy window says nothing either way.
    if (ReadinessOf(*intake_.doc) == Readiness::kReady)
      intake_.prompter->Ask(msg::kReceiveFailed, {}, Buttons::Ok, MessageIcon::Information);
  } else {
    reply.token = rows->token;
    const ReceiveOutcome outcome =
        ReceiveHandoverRows(intake_, rows->layout, rows->data, ReceivePosition(*intake_.doc));
    reply.inserted = static_cast<std::uint32_t>(outcome.inserted);
    reply.message_id = static_cast<std::uint32_t>(outcome.message_id);
  }
  // The reply goes out on every path, ending the sender's wait early; after a bad header its token
  // stays 0.
  bus_.Send(message.sender, kHandoverReceivedKind, EncodeReceived(reply));
}

}  // namespace quill
