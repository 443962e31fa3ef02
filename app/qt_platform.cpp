/*
 * Qt message boxes and time for the logic's Prompter and Clock interfaces. Show sends the two
 * special button sets to their own dialogs. It formats every other message from the string table
 * and passes it to AskText. Each box is modal and plain-text, raises the busy counter while it
 * runs, and turns the clicked button back into an Answer. The clock measures milliseconds from its
 * first call and reads the local wall time.
 */
#include "app/qt_platform.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

Answer QtPrompter::Show(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon,
                        Answer preselected) {
  // These two sets have their own layouts, so message_id is not used for them and arg becomes the
  // shown name or path.
  if (buttons == Buttons::DuplicateName) return AskDuplicateName(arg);
  if (buttons == Buttons::YesNoAllCancel) return AskExisting(arg);
  return AskText(Q(FormatMessage(message_id, {arg})), buttons, icon, preselected);
}

namespace {

// Answers with no standard button of their own, such as YesToAll or NoToAll, map to NoButton,
// which matches no button in the box.
QMessageBox::StandardButton StandardButtonOf(Answer answer) {
  switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    default: return QMessageBox::NoButton;
  }
}

}  // namespace

// Dialog 6000: a name the table already has, and four ways on.
Answer QtPrompter::AskDuplicateName(std::u16string_view name) {
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(Q(LoadDialogText(dlg::kDuplicateTitle)));
  box.setIcon(QMessageBox::Question);
  box.setText(Q(LoadDialogText(dlg::kDuplicateExists)) + QStringLiteral("\n\n") + Q(name));
  box.setInformativeText(Q(LoadDialogText(dlg::kDuplicateHow)));
  QPushButton* keep_all = box.addButton(Q(LoadDialogText(dlg::kDuplicateKeepAll)), QMessageBox::AcceptRole);
  QPushButton* drop = box.addButton(Q(LoadDialogText(dlg::kDuplicateDrop)), QMessageBox::DestructiveRole);
  QPushButton* drop_all = box.addButton(Q(LoadDialogText(dlg::kDuplicateDropAll)), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(Q(LoadDialogText(dlg::kDuplicateKeep)), QMessageBox::AcceptRole);
  // Keeping all names is the choice for both Enter and Escape, and the final return gives YesToAll
  // for any other way of closing the box.
  box.setDefaultButton(keep_all);
  box.setEscapeButton(keep_all);
  // The counter stays raised until the function returns, so it covers exec and the mapping of the
  // answer.
  BusyScope busy(*busy_);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // Button roles only set where each button sits; the answer comes from comparing the clicked
  // pointer, so drop gives No, drop all gives NoToAll and keep gives Yes.
  if (clicked == drop) return Answer::No;
  if (clicked == drop_all) return Answer::NoToAll;
  if (clicked == keep) return Answer::Yes;
  return Answer::YesToAll;
}

// Every box shows its text as plain text: file and device names may hold "<" and "&".
Answer QtPrompter::AskText(const QString& text, Buttons buttons, MessageIcon icon, Answer preselected) {
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(Text(msg::kProductName));
  box.setText(text);
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    // Reached only when AskText is called directly with these sets; the text, already formatted,
    // is then shown as the name or path.
    case Buttons::DuplicateName: return AskDuplicateName(text.toStdU16String());
    case Buttons::YesNoAllCancel: return AskExisting(text.toStdU16String());
  }
  box.setDefaultButton(StandardButtonOf(preselected));
  BusyScope busy(*busy_);
  const int result = box.exec();
  switch (result) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    // Any other result, such as Cancel or a closed box, reads as Cancel, except that a box with
    // only Ok always answers Ok.
    default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

// Dialog 6005: a target that exists, named by its path, with answers for this file and for all.
Answer QtPrompter::AskExisting(std::u16string_view path) {
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(Q(LoadDialogText(dlg::kExistsTitle)));
  box.setIcon(QMessageBox::Question);
  box.setText(Q(path));
  QPushButton* yes = box.addButton(Q(LoadDialogText(dlg::kExistsYes)), QMessageBox::YesRole);
  QPushButton* yes_all = box.addButton(Q(LoadDialogText(dlg::kExistsYesToAll)), QMessageBox::YesRole);
  QPushButton* no = box.addButton(Q(LoadDialogText(dlg::kExistsNo)), QMessageBox::NoRole);
  QPushButton* no_all = box.addButton(Q(LoadDialogText(dlg::kExistsNoToAll)), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(Q(LoadDialogText(dlg::kCancel)), QMessageBox::RejectRole);
  // Enter chooses yes for this file; Escape and any other way of closing come out as Cancel
  // through the final return.
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  BusyScope busy(*busy_);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes) return Answer::Yes;
  if (clicked == yes_all) return Answer::YesToAll;
  if (clicked == no) return Answer::No;
  if (clicked == no_all) return Answer::NoToAll;
  return Answer::Cancel;
}

std::uint32_t QtClock::TickCountMs() {
  // The function-local static starts timing on the first call, so ticks count from then; the cast
  // to 32 bits wraps the count after 2^32 ms, about 49.7 days.
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(started.elapsed());
}

Clock::LocalTime QtClock::Now() {
  // Date and time come from a single reading, so the two parts cannot fall on different sides of
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

}  // namespace quill::app
