#pragma once
// The table from command number to what runs it. A command without a handler stays
// disabled in every menu, pop-up and toolbar; a feature adds a command by registering
// its handler from the file of that feature.
#include <functional>
#include <optional>
#include <unordered_map>

namespace quill::app {

// What the window does once a handler returns.
enum class AfterRun {
  kRefresh,  // selection, recent files and command states brought up to date
  kNothing,  // the handler left the window in a state of its own (an open cell editor, closing)
};

class CommandHandlers {
 public:
  using Handler = std::function<void()>;

  // A later registration of the same command replaces the earlier one.
  void Register(int command, Handler handler, AfterRun after = AfterRun::kRefresh);
  bool Has(int command) const { return entries_.count(command) != 0; }
  // Runs the command's handler; nullopt when it has none.
  std::optional<AfterRun> Run(int command) const;

 private:
  struct Entry {
    Handler handler;
    AfterRun after;
  };
  std::unordered_map<int, Entry> entries_;
};

}  // namespace quill::app
