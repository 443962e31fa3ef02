#pragma once
// Fade Window: windows fade in to a target opacity, and out from 243 to 0, in steps
// of 16 (of 255) every 20 ms.
#include <QObject>

class QWidget;

namespace quill::app {

void FadeIn(QWidget* window, int target_opacity);
// Fades out a picture of a window that is going away, so the window itself can close
// at once and nothing waits for the fade.
void FadeOutPicture(QWidget* window);

// While installed on the application, every dialog that shows fades in to 243 and
// every dialog that closes fades out.
class DialogFader : public QObject {
 public:
  explicit DialogFader(QObject* parent, const bool* enabled) : QObject(parent), enabled_(enabled) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const bool* enabled_;
};

}  // namespace quill::app
