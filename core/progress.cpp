/*
 * Shapes status-bar text and forwards progress to a StatusSink. Progress turns byte counts into a
 * percentage, shows a new message only when that percentage changes, and picks the message id from
 * the operation given to SetOperation. NullStatusSink provides a sink that discards everything.
 */
#include "core/progress.h"

#include "core/string_table.h"

namespace quill {

// One static instance shared by every caller; PumpMessages returns false, so a headless run never
// sees a stop request.
StatusSink& NullStatusSink() {
  class Silent final : public StatusSink {
   public:
    void ShowStatusText(std::u16string_view) override {}
    void ShowProgressBar(int) override {}
    void ShowBusyBar() override {}
    void RefreshNow() override {}
    bool PumpMessages(bool) override { return false; }
  };
  static Silent sink;
  return sink;
}

namespace {

constexpr std::size_t kStatusTextMax = 254;
constexpr char16_t kIdeographicFullStop = u'\u3002';

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::u16string ShapeStatusText(std::u16string_view text) {
  // Text that already starts with a space is returned uncut, even when longer than 254.
  if (text.empty() || text[0] == u' ') return std::u16string(text);
  std::u16string out;
  out.reserve(text.size() + 1 < kStatusTextMax ? text.size() + 1 : kStatusTextMax);
  out.push_back(u' ');
  // One space plus at most 253 units keeps the result within 254.
  out.append(text.substr(0, kStatusTextMax - 1));
  // Never leave half of a surrogate pair at the cut.
  if (text.size() > kStatusTextMax - 1 && IsHighSurrogate(out.back())) out.pop_back();
  const std::size_t n = out.size();
  // n is at least 2 here because text was not empty, so out[n - 2] is in range; "Done." becomes "
  // Done" while "Wait..." keeps its dots.
  if (out[n - 1] == kIdeographicFullStop) {
    out.pop_back();
  } else if (out[n - 1] == u'.' && out[n - 2] != u'.') {
    // A sentence's full stop goes; an ellipsis ("...") stays.
    out.pop_back();
  }
  return out;
}

void Progress::ShowProgress(std::uint64_t total, std::uint64_t current) {
  // Quiet mode and a zero total show nothing and leave last_percent_ as it was.
  if (quiet_ || total == 0) return;
  // current * 100 could overflow for huge byte counts.
  std::uint64_t p = current >= total ? 100
                                     : static_cast<std::uint64_t>(static_cast<unsigned __int128>(current) * 100 / total);
  if (p > 100) p = 100;
  int percent = static_cast<int>(p);
  // Because last_percent_ starts at 0, a first call at 0 percent shows nothing.
  if (percent == last_percent_) return;
  last_percent_ = percent;
  sink_->RefreshNow();
  // Reading message ids follow LoadMode order, so Save uses kReadingFile plus 1.
  int id = favourites_ ? msg::kReadingFavourites : msg::kReadingFile + static_cast<int>(mode_);
  sink_->ShowStatusText(ShapeStatusText(FormatMessage(id, {static_cast<long long>(percent)})));
  sink_->ShowProgressBar(percent);
  sink_->PumpMessages(false);
}

bool Progress::PumpMessages(bool test_esc) { return sink_->PumpMessages(test_esc); }

void Progress::ShowBusyBar(int message_id) {
  if (status_reset_) *status_reset_ = false;
  sink_->ShowStatusText(ShapeStatusText(LoadText(message_id)));
  sink_->ShowBusyBar();
}

void Progress::ShowStatus(std::u16string_view text) { sink_->ShowStatusText(ShapeStatusText(text)); }

void Progress::EndProgress() { sink_->ShowProgressBar(-1); }

}  // namespace quill
