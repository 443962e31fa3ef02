#pragma once
// Fade Window: windows fade in to a target opacity in steps of 16 (of 255) every 20 ms.
#include <QObject>

class QWidget;

namespace quill::app {

void FadeIn(QWidget* window, int target_opacity);

// While installed on the application, every dialog that shows fades in to 243.
class DialogFader : public QObject {
 public:
  explicit DialogFader(QObject* parent, const bool* enabled) : QObject(parent), enabled_(enabled) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const bool* enabled_;
};

}  // namespace quill::app
