#pragma once
// Qt's own texts (file dialogs, standard buttons) in the program's language.
class QCoreApplication;

namespace quill::app {

void InstallQtTranslations(QCoreApplication& app);

}  // namespace quill::app
