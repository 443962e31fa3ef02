/*
 * Runs window fades as opacity steps on a 20 ms QTimer, with the current level kept in a counter
 * that the timeout lambda shares. FadeIn raises a window from fully transparent. FadeOutPicture
 * shows a frameless, click-through snapshot of a window and lowers it until it closes. DialogFader
 * calls one or the other on each Show or Hide of a top-level dialog, but only while the flag it
 * points to is true.
 */
#include "app/fade.h"

#include <memory>

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quill::app {

void FadeIn(QWidget* window, int target_opacity) {
  QPointer<QWidget> w(window);
  w->setWindowOpacity(0.0);
  auto* timer = new QTimer(w);
  timer->setInterval(20);
  // The level is shared with the lambda so it lasts between ticks. For a target of 243 the levels
  // go 16, 32, ... 240, and the sixteenth tick caps the level at 243.
  auto level = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, w, [w, timer, level, target_opacity] {
    *level = std::min(*level + 16, target_opacity);
    w->setWindowOpacity(*level / 255.0);
    if (*level >= target_opacity) {
      timer->stop();
      // deleteLater, not delete, because the timer is still emitting the signal that called this
      // lambda.
      timer->deleteLater();
    }
  });
  timer->start();
}

void FadeOutPicture(QWidget* window) {
  if (!window || window->size().isEmpty()) return;
  QPixmap picture = window->grab();
  auto* ghost = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  // The ghost has no parent, so WA_DeleteOnClose makes close() at level zero the point where it is
  // freed; the timer is its child and goes with it.
  ghost->setAttribute(Qt::WA_DeleteOnClose);
  ghost->setAttribute(Qt::WA_ShowWithoutActivating);
  ghost->setPixmap(picture);
  ghost->setGeometry(window->frameGeometry());
  ghost->setWindowOpacity(243 / 255.0);
  ghost->show();
  auto* timer = new QTimer(ghost);
  timer->setInterval(20);
  auto level = std::make_shared<int>(243);
  QObject::connect(timer, &QTimer::timeout, ghost, [ghost, level] {
    *level -= 16;
    if (*level <= 0) {
      ghost->close();
      return;
    }
    ghost->setWindowOpacity(*level / 255.0);
  });
  timer->start();
}

bool DialogFader::eventFilter(QObject* watched, QEvent* event) {
  if (*enabled_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
      if (event->type() == QEvent::Show) FadeIn(dialog, 243);
      else FadeOutPicture(dialog);
    }
  }
  // The event always goes on; the filter only watches.
  return QObject::eventFilter(watched, event);
}

}  // namespace quill::app
