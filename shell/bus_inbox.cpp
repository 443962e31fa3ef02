#include "shell/bus_inbox.h"

namespace quill {

void BusInbox::Hand(const BusMessage& message) {
  const auto urgent = urgent_.find(message.kind);
  if (urgent != urgent_.end()) {
    urgent->second(message);
    return;
  }
  const auto it = handlers_.find(message.kind);
  if (it != handlers_.end()) it->second(message);
}

bool BusInbox::Deliver() {
  if (busy_.busy() && urgent_.empty()) {
    waiting_ = true;
    return false;
  }
  if (busy_.busy()) {
    bus_.Poll([this](const BusMessage& message) {
      if (urgent_.count(message.kind)) {
        Hand(message);
      } else {
        held_.push_back(message);
      }
    });
    waiting_ = !held_.empty();
    return true;
  }
  waiting_ = false;
  while (!held_.empty()) {
    const BusMessage message = std::move(held_.front());
    held_.pop_front();
    Hand(message);
  }
  bus_.Poll([this](const BusMessage& message) { Hand(message); });
  return true;
}

}  // namespace quill
