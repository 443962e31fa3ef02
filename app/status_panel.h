#pragma once
// The status bar: message with its progress bar, document icon, counts and clock.
// It is the logic's StatusSink: status texts, progress, the busy bar and the Esc test.
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <functional>

#include "core/platform.h"

namespace quill::app {

class StatusPanel : public QStatusBar, public StatusSink {
  Q_OBJECT

 public:
  explicit StatusPanel(QWidget* parent = nullptr);

  // StatusSink
  void ShowStatusText(std::u16string_view text) override;
  void ShowProgressBar(int percent) override;
  void ShowBusyBar() override;
  void RefreshNow() override;
  bool PumpMessages(bool test_esc) override;

  // The main window's periodic refresh, run by RefreshNow.
  void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  QString MessageText() const { return message_->text(); }
  QString CountsText() const { return counts_->text(); }
  QString ClockText() const { return clock_plain_; }
  bool ProgressVisible() const { return !progress_->isHidden(); }
  int ProgressValue() const { return progress_->value(); }

  // Rewrites the counts part when one of its numbers changed.
  void SetCounts(int current, int selected, int rows);
  // The clock part for a time; the colon blinks during the first half of each second.
  void SetClock(int hour, int minute, bool first_half_second);
  // The document icon (null: none), at most 24 pixels high.
  void SetDocumentIcon(const QPixmap& pixmap);

  // The clock text for a time, as the status bar shows it.
  static QString ClockTextFor(int hour, int minute, bool show_colon);
  static QString CountsTextFor(int current, int selected, int rows);

 private:
  void ShowSinglePart(bool single);

  QWidget* message_area_;
  QLabel* message_;
  QProgressBar* progress_;
  QLabel* icon_;
  QLabel* counts_;
  QLabel* clock_;
  int count_values_[3] = {-1, -1, -1};
  QString clock_plain_;
  bool clock_blink_ = false;
  std::function<void()> refresh_;
};

}  // namespace quill::app
