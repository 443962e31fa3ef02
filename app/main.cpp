// quillmap: the editor for the point-of-interest files of car navigation devices.
#include <QApplication>
#include <QDir>
#include <QStringList>

#include "app/fade.h"
#include "app/main_window.h"
#include "app/map_url_scheme.h"
#include "app/qt_text.h"
#include "app/translations.h"
#include "core/string_ids.h"
#include "shell/resource_folder.h"

int main(int argc, char* argv[]) {
  // The map's web view shares the window's GL context, and its page scheme must be
  // known before the engine starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  quill::app::RegisterMapUrlScheme();
  QApplication app(argc, argv);
  quill::app::InstallQtTranslations(app);
  QApplication::setApplicationName(quill::app::Text(quill::msg::kProductName));
  QApplication::setOrganizationName(QStringLiteral("quillmap"));
  // Files read at run time are named "quillmap:NAME", from the build tree or the installed copy alike.
  const auto resources = quill::ResourceFolderFor(QApplication::applicationDirPath().toStdString());
  if (!resources.empty()) QDir::setSearchPaths(QStringLiteral("quillmap"), {QString::fromStdString(resources.string())});
  quill::app::MainWindow window;
  if (window.FadeWindows()) quill::app::FadeIn(&window, 255);
  window.show();
  const QStringList args = QApplication::arguments();
  window.OpenAtStartUp(args.size() > 1 ? args[1] : QString());
  return QApplication::exec();
}
