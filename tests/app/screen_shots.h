#pragma once
// Pictures of the editor for a person to look at. They are taken under xvfb-run
// only when QUILLMAP_SHOT_DIR names a folder; ctest runs skip them.
#include <QDir>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTest>

#include <functional>

#include "tests/app/gui_fixture.h"

namespace quill::app::test {

// The folder QUILLMAP_SHOT_DIR names, or "" when no pictures are wanted.
inline QString ShotFolder() { return qEnvironmentVariable("QUILLMAP_SHOT_DIR"); }

// The whole screen as FOLDER/NAME.png.
inline void ShootScreen(const QString& folder, const QString& name) {
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               QDir(folder).filePath(name + QStringLiteral(".png"))});
}

// A window test that takes pictures: skipped without a folder, the window at a
// fixed place and size so the pictures compare from run to run.
class ScreenshotTest : public GuiTest {
 protected:
  void SetUp() override {
    shot_dir_ = ShotFolder();
    if (shot_dir_.isEmpty()) GTEST_SKIP() << "QUILLMAP_SHOT_DIR not set";
    GuiTest::SetUp();
    window_->resize(window_size_);
    window_->move(window_at_);
  }
  // The screen once the window has painted.
  void Shot(const QString& name) {
    QTest::qWait(300);
    ShootScreen(shot_dir_, name);
  }
  // Shoots the next modal window, then closes it.
  void ShootModal(const QString& name, std::function<void(QWidget*)> before = {}) {
    WhenModal([this, name, before](QWidget* w) {
      if (before) before(w);
      Shot(name);
      w->close();
    });
  }

  QSize window_size_{1100, 700};
  QPoint window_at_{40, 40};
  QString shot_dir_;
};

}  // namespace quill::app::test
