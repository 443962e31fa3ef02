// quillmap: the editor for the point-of-interest files of car navigation devices.
#include <QApplication>
#include <QStringList>

#include "app/fade.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/translations.h"
#include "core/string_ids.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  quill::app::InstallQtTranslations(app);
  QApplication::setApplicationName(quill::app::Text(quill::msg::kProductName));
  QApplication::setOrganizationName(QStringLiteral("quillmap"));
  quill::app::MainWindow window;
  if (window.FadeWindows()) quill::app::FadeIn(&window, 255);
  window.show();
  const QStringList args = QApplication::arguments();
  window.OpenAtStartUp(args.size() > 1 ? args[1] : QString());
  return QApplication::exec();
}
