// The GUI tests run offscreen in one QApplication.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/translations.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUILLMAP_OFFLINE", "1");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  quill::app::InstallQtTranslations(app);
  return RUN_ALL_TESTS();
}
