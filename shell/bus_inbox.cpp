#include "shell/bus_inbox.h"

namespace quill {

bool BusInbox::Deliver() {
  if (busy_.busy()) {
    waiting_ = true;
    return false;
  }
  waiting_ = false;
  bus_.Poll([this](const BusMessage& message) {
    const auto it = handlers_.find(message.kind);
    if (it != handlers_.end()) it->second(message);
  });
  return true;
}

}  // namespace quill
