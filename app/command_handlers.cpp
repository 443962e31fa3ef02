#include "app/command_handlers.h"

#include <utility>

namespace quill::app {

void CommandHandlers::Register(int command, Handler handler, AfterRun after) {
  entries_[command] = Entry{std::move(handler), after};
}

std::optional<AfterRun> CommandHandlers::Run(int command) const {
  const auto it = entries_.find(command);
  if (it == entries_.end()) return std::nullopt;
  // A copy, so a handler that registers commands cannot pull its own entry away.
  const Entry entry = it->second;
  entry.handler();
  return entry.after;
}

}  // namespace quill::app
