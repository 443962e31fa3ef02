// The map panel's tests: one QApplication with the web engine, offscreen, its stored
// state in folders of the run's own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/map_url_scheme.h"
#include "app/translations.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUILLMAP_OFFLINE", "1");
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  QTemporaryDir runtime_dir;
  QFile::setPermissions(runtime_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime_dir.path().toUtf8());
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  quill::app::RegisterMapUrlScheme();
  QApplication app(argc, argv);
  quill::app::InstallQtTranslations(app);
  // The page's library, as the program finds it beside itself.
  QDir::setSearchPaths(QStringLiteral("quillmap"), {QStringLiteral(QUILL_RESOURCE_DIR)});
  return RUN_ALL_TESTS();
}
