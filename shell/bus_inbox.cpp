#include "shell/bus_inbox.h"

namespace quill {

bool BusInbox::Deliver() {
  // A handler that waits in a dialog lets the loop call in again: the bus is not read
  // twice at once; the outer call goes on when the handler returns.
  if (delivering_) {
    waiting_ = true;
    return false;
  }
  struct Delivering {
    explicit Delivering(bool& flag) : flag_(flag) { flag_ = true; }
    ~Delivering() { flag_ = false; }
    bool& flag_;
  } delivering(delivering_);
  if (busy_.busy()) {
    waiting_ = true;
    if (urgent_handlers_.empty()) return false;
    bus_.Poll([this](const BusMessage& message) {
      const auto urgent = urgent_handlers_.find(message.kind);
      if (urgent != urgent_handlers_.end()) {
        urgent->second(message);
      } else {
        held_.push_back(message);
      }
    });
    return true;
  }
  waiting_ = false;
  // A handler may start a command that reads the bus again: take each message off first.
  while (!held_.empty() && !busy_.busy()) {
    BusMessage message = std::move(held_.front());
    held_.pop_front();
    Hand(message);
  }
  if (!held_.empty()) {
    waiting_ = true;
    return true;
  }
  bus_.Poll([this](const BusMessage& message) {
    if (busy_.busy() && !urgent_handlers_.count(message.kind)) {
      held_.push_back(message);
      waiting_ = true;
      return;
    }
    Hand(message);
  });
  return true;
}

void BusInbox::Hand(const BusMessage& message) {
  const auto urgent = urgent_handlers_.find(message.kind);
  if (urgent != urgent_handlers_.end()) {
    urgent->second(message);
    return;
  }
  const auto it = handlers_.find(message.kind);
  if (it != handlers_.end()) it->second(message);
}

}  // namespace quill
