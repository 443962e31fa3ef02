// The GUI tests run offscreen in one QApplication.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/translations.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUILLMAP_OFFLINE", "1");
  // No window asks the desktop for a KML program unless a test names one.
  if (!qEnvironmentVariableIsSet("QUILLMAP_EARTH_COMMAND")) qputenv("QUILLMAP_EARTH_COMMAND", "");
  // Windows join the bus between running copies: the tests' own copies meet in a
  // folder of their own, never in the user's.
  QTemporaryDir runtime_dir;
  QFile::setPermissions(runtime_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime_dir.path().toUtf8());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  quill::app::InstallQtTranslations(app);
  return RUN_ALL_TESTS();
}
