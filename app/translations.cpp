/*
 * Loads Qt's qtbase translation for Spanish (Spain) from Qt's translations folder and installs it;
 * as a child of the application, the translator lives as long as it does.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quill::app {

void InstallQtTranslations(QCoreApplication& app) {
  // The program speaks Spanish whatever the system's locale.
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    // With no file found, Qt's texts stay untranslated.
    delete translator;
  }
}

}  // namespace quill::app
