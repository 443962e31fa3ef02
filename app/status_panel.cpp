/*
 * Builds the status bar's widgets and implements the StatusSink calls used during long work:
 * message text, a percentage or busy progress bar, the refresh hook, and message pumping with an
 * Esc test. The message and progress bar share one stretching area on the left. The icon, counts
 * and clock are permanent widgets on the right and hide while a temporary message is shown.
 * SetCounts and SetClock keep their last values, so they rewrite their labels only when something
 * changed.
 */
#include "app/status_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "app/qt_text.h"
#include "core/string_table.h"
#include "shell/status_bar_text.h"

namespace quill::app {

namespace {

// Takes user input out of the queue while a stoppable loop pumps messages: Esc is
// noted, and every other key and click is dropped so that no command starts.
class EscFilter : public QObject {
 public:
  bool esc = false;

 protected:
  // Returning true swallows the event. Only Esc key presses are noted, and event types not listed
  // pass through, so paints and timers keep running during the pump.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) esc = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  message_area_ = new QWidget(this);
  auto* layout = new QHBoxLayout(message_area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  message_ = new QLabel(message_area_);
  message_->setTextFormat(Qt::PlainText);
  progress_ = new QProgressBar(message_area_);
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(14);
  progress_->hide();
  layout->addWidget(message_);
  layout->addWidget(progress_, 1);
  layout->addSpacing(8);
  layout->addStretch(0);
  addWidget(message_area_, 1);

  // The icon stays hidden until SetDocumentIcon gives it an image.
  icon_ = new QLabel(this);
  icon_->hide();
  counts_ = new QLabel(this);
  clock_ = new QLabel(this);
  clock_->setAlignment(Qt::AlignCenter);
  clock_->setTextFormat(Qt::RichText);
  addPermanentWidget(icon_);
  addPermanentWidget(counts_);
  addPermanentWidget(clock_);

  // Menu hints take the whole bar; the parts come back when the hint goes.
  connect(this, &QStatusBar::messageChanged, this,
          [this](const QString& text) { ShowSinglePart(!text.isEmpty()); });
}

void StatusPanel::ShowSinglePart(bool single) {
  if (single) {
    icon_->setVisible(false);
    counts_->setVisible(false);
    clock_->setVisible(false);
  } else {
    // When the hint goes, the icon comes back only if a pixmap is set.
    icon_->setVisible(!icon_->pixmap().isNull());
    counts_->setVisible(true);
    clock_->setVisible(true);
  }
}

void StatusPanel::ShowStatusText(std::u16string_view text) {
  const QString q = Q(text);
  if (message_->text() != q) message_->setText(q);
  // repaint() draws at once rather than scheduling a paint, so the text appears even while long
  // work keeps the event loop from running.
  message_->repaint();
}

void StatusPanel::ShowProgressBar(int percent) {
  // A negative percent hides the bar and restores the 0..100 range, which also ends a busy bar
  // started by ShowBusyBar.
  if (percent < 0) {
    progress_->hide();
    progress_->setRange(0, 100);
    return;
  }
  // A maximum of 0 means a busy bar is showing, so the range is restored before a value is set.
  // Values above 100 are clamped; for example, 130 shows as 100.
  if (progress_->maximum() == 0) progress_->setRange(0, 100);
  progress_->setValue(percent > 100 ? 100 : percent);
  progress_->show();
  progress_->repaint();
}

void StatusPanel::ShowBusyBar() {
  // A range of 0..0 makes the bar move continuously.
  progress_->setRange(0, 0);
  progress_->show();
}

void StatusPanel::RefreshNow() {
  if (refresh_) refresh_();
}

bool StatusPanel::PumpMessages(bool test_esc) {
  // Without the Esc test, user input stays queued while other events run, so no command starts in
  // the middle of the work.
  if (!test_esc) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return false;
  }
  // The filter is installed on the application, so it sees input for every window, and it is
  // removed right after one pass.
  EscFilter filter;
  qApp->installEventFilter(&filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(&filter);
  return filter.esc;
}

QString StatusPanel::CountsTextFor(int current, int selected, int rows) {
  return Q(StatusCountsText(current, selected, rows));
}

QString StatusPanel::ClockTextFor(int hour, int minute, bool show_colon) {
  // The inverse of show_colon is passed as the first-half flag, and the same-width argument is
  // fixed to true.
  return Q(StatusClockText(hour, minute, !show_colon, true));
}

void StatusPanel::SetCounts(int current, int selected, int rows) {
  // The cached values start at -1, so the first call always writes the label.
  if (count_values_[0] == current && count_values_[1] == selected && count_values_[2] == rows) return;
  count_values_[0] = current;
  count_values_[1] = selected;
  count_values_[2] = rows;
  counts_->setText(CountsTextFor(current, selected, rows));
}

void StatusPanel::SetClock(int hour, int minute, bool first_half_second) {
  const QFontMetrics fm = clock_->fontMetrics();
  // Whether a space is as wide as a colon is passed to StatusClockText. When the widths differ,
  // the colon is kept and made transparent below.
  const bool same_width = fm.horizontalAdvance(u' ') == fm.horizontalAdvance(u':');
  const QString text = Q(StatusClockText(hour, minute, first_half_second, same_width));
  // With a proportional font the colon still blinks: drawn transparent, it keeps its room.
  const bool blink = first_half_second && !same_width;
  if (clock_plain_ == text && clock_blink_ == blink) return;
  clock_plain_ = text;
  clock_blink_ = blink;
  // The colon blinks by turning transparent, so the text keeps its place.
  QString html = text.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
  if (blink) {
    html.replace(u':', QStringLiteral("<span style=\"color:transparent\">:</span>"));
  }
  clock_->setText(html);
}

void StatusPanel::SetDocumentIcon(const QPixmap& pixmap) {
  if (pixmap.isNull()) {
    icon_->setPixmap(QPixmap());
    icon_->hide();
    return;
  }
  // Taller images are scaled down to 24 pixels high, keeping their proportions; smaller ones are
  // shown as they are.
  icon_->setPixmap(pixmap.height() > 24 ? pixmap.scaledToHeight(24, Qt::SmoothTransformation) : pixmap);
  icon_->show();
}

}  // namespace quill::app
