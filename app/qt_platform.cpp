#include "app/qt_platform.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "core/string_table.h"

namespace quill::app {

Answer QtPrompter::Ask(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon) {
  return AskText(Q(FormatMessage(message_id, {arg})), buttons, icon);
}

Answer QtPrompter::AskText(const QString& text, Buttons buttons, MessageIcon icon) {
  QMessageBox box(owner_);
  box.setWindowTitle(Text(14290));
  box.setText(text);
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
  }
  QMessageBox::StandardButton preselect = QMessageBox::NoButton;
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); preselect = QMessageBox::Ok; break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      preselect = QMessageBox::Cancel;
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      preselect = QMessageBox::Yes;
      break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      preselect = QMessageBox::Yes;
      break;
    case Buttons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      preselect = QMessageBox::Retry;
      break;
  }
  box.setDefaultButton(preselect);
  if (busy_) ++*busy_;
  const int result = box.exec();
  if (busy_) --*busy_;
  switch (result) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

std::uint32_t QtClock::TickCountMs() {
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(started.elapsed());
}

Clock::LocalTime QtClock::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

}  // namespace quill::app
