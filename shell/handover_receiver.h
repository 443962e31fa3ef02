#pragma once
// The receiving end of a hand-over: readiness answers and rows that arrive from
// another window or the route editor, over the bus or by a drop.
#include <functional>
#include <span>

#include "core/document.h"
#include "core/instance_bus.h"
#include "core/platform.h"
#include "shell/bus_inbox.h"
#include "shell/handover_messages.h"

namespace quill {

// 1 while a command runs, 2 when the document holds cameras or a phonebook, else 7.
Readiness ReadinessOf(const Document& doc);

struct HandoverIntake {
  Document* doc = nullptr;
  Prompter* prompter = nullptr;  // duplicates, 14214 and 14478
  StatusSink* status = nullptr;  // may be null
  // Commits or cancels an open cell edit before rows go in above it.
  std::function<void()> finish_cell_edit;
  // Whether the document holds a device's favourites, which keep no comments; null: no.
  std::function<bool()> favourites_document;
};

struct ReceiveOutcome {
  int inserted = 0;
  int message_id = 0;  // 0 when the rows were taken
};

// Every receive path comes here: refused while the window is busy or the document is
// not plain POIs (14476, nothing shown), refused whole when malformed (14478 shown);
// otherwise the rows go in at `position` as one undo step.
ReceiveOutcome ReceiveHandoverRows(HandoverIntake& intake, HandoverLayout layout, std::span<const std::uint8_t> data,
                                   int position);

// Answers readiness queries and takes rows sent over the bus, both even while a
// command runs (to refuse them), and confirms every transfer to its sender.
class HandoverReceiver {
 public:
  HandoverReceiver(InstanceBus& bus, WindowClass own_class, HandoverIntake intake)
      : bus_(bus), own_class_(own_class), intake_(std::move(intake)) {}
  void Attach(BusInbox& inbox);

  void HearQuery(const BusMessage& message);
  void HearRows(const BusMessage& message);

 private:
  InstanceBus& bus_;
  WindowClass own_class_;
  HandoverIntake intake_;
};

}  // namespace quill
