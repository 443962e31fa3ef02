#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/fade.h"

namespace quill::app {
namespace {

int VisibleGhosts() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QLabel*>(w) && w->isVisible()) ++n;
  return n;
}

// A closing dialog leaves a picture that fades out and goes away by itself; with
// fading off nothing is left behind.
TEST(Fade, DialogsFadeInAndOutOnlyWhenOn) {
  bool enabled = true;
  QObject owner;
  qApp->installEventFilter(new DialogFader(&owner, &enabled));
  QDialog dialog;
  dialog.resize(200, 100);
  dialog.show();
  EXPECT_LT(dialog.windowOpacity(), 0.5);  // starts faint
  QTest::qWait(400);
  EXPECT_NEAR(dialog.windowOpacity(), 243 / 255.0, 0.01);
  dialog.accept();
  EXPECT_EQ(VisibleGhosts(), 1);
  QTest::qWait(500);  // 16 steps of 20 ms
  EXPECT_EQ(VisibleGhosts(), 0);

  enabled = false;
  dialog.setWindowOpacity(1.0);
  dialog.show();
  EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);
  dialog.reject();
  EXPECT_EQ(VisibleGhosts(), 0);
}

}  // namespace
}  // namespace quill::app
