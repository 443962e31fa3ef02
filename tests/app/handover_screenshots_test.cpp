// Pictures of the name query dialog and the favourites browser for a person to look at.
// Runs only when QUILLMAP_SHOT_DIR names a folder (not in ctest).
#include <QDir>

#include "app/favourites_browser.h"
#include "app/name_query_dialog.h"
#include "shell/command_table.h"
#include "tests/app/screen_shots.h"

namespace quill::app::test {
namespace {

class HandoverScreenshots : public ScreenshotTest {
 protected:
  // The dialog alone.
  void Shoot(QWidget* w, const QString& name) {
    QTest::qWait(300);
    w->grab().save(QDir(shot_dir_).filePath(name + QStringLiteral(".png")));
  }
};

TEST_F(HandoverScreenshots, NameQueryAndFavouritesBrowser) {
  WhenModal([this](QWidget* w) {
    auto* dialog = qobject_cast<NameQueryDialog*>(w);
    QTest::keyClicks(dialog->file_field(), QStringLiteral("Ruta }J+O }BJO.ov2"));
    Shoot(dialog, QStringLiteral("handover-6004"));
    dialog->reject();
  });
  window_->RunCommand(cmd::kLookUpNames);
  WhenModal([this](QWidget* w) {
    auto* browser = qobject_cast<FavouritesBrowser*>(w);
    browser->SetFolder(QStringLiteral(QUILL_TEST_DATA_DIR "/../device/fixtures/favourites"));
    Shoot(browser, QStringLiteral("handover-favourites"));
    browser->reject();
  });
  window_->RunCommand(cmd::kOpenFavourites);
}

}  // namespace
}  // namespace quill::app::test
