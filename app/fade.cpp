#include "app/fade.h"

#include <QDialog>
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
  auto level = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, w, [w, timer, level, target_opacity] {
    *level = std::min(*level + 16, target_opacity);
    w->setWindowOpacity(*level / 255.0);
    if (*level >= target_opacity) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

bool DialogFader::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && *enabled_) {
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) FadeIn(dialog, 243);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quill::app
