#pragma once
// Progress of long operations: percentages, the status-text rule, the busy bar.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace quill {

// Load modes of the file dispatch.
enum class LoadMode : int { Open = 0, Save = 1, Import = 2, Export = 3 };

// The status-text rule: empty or space-led texts as they come; otherwise one leading
// space, cut to 254 characters, and no final U+3002 or single full stop.
std::u16string ShapeStatusText(std::u16string_view text);

// A status bar that shows nothing and is never stopped: for headless runs.
StatusSink& NullStatusSink();

class Progress {
 public:
  explicit Progress(StatusSink* sink) : sink_(sink) {}

  // The operation that progress describes: its load mode, and whether it reads a
  // device's favourites rather than a file.
  void SetOperation(LoadMode mode, bool favourites) {
    mode_ = mode;
    favourites_ = favourites;
  }
  // While quiet (the automatic backup save) nothing is shown.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  void ShowProgress(std::uint64_t total, std::uint64_t current);
  bool PumpMessages(bool test_esc);
  // The flag the busy bar clears so the status text stays (the document's StatusReset).
  void SetStatusResetFlag(bool* status_reset) { status_reset_ = status_reset; }
  void ShowBusyBar(int message_id);
  void ShowStatus(std::u16string_view text);
  void EndProgress();  // hides the bar

  int last_percent() const { return last_percent_; }

 private:
  StatusSink* sink_;
  LoadMode mode_ = LoadMode::Open;
  bool favourites_ = false;
  bool quiet_ = false;
  int last_percent_ = 0;
  bool* status_reset_ = nullptr;
};

}  // namespace quill
