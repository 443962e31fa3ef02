/*
 * Builds a modal About box with the program icon beside a column of labels for the product name,
 * version, credits and home page, and runs it until a mouse press or key press reaches the
 * dialog's event override, which accepts it.
 */
#include "app/about_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "online/update_version.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

class AboutDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  bool event(QEvent* e) override {
    // Any click or key closes the box.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
      accept();
      return true;
    }
    return QDialog::event(e);
  }
};

}  // namespace

void ShowAbout(QWidget* owner) {
  AboutDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("aboutDialog"));
  // The About command's menu text is reused as the title with every "..." removed, so a menu entry
  // "About..." gives the title "About".
  dialog.setWindowTitle(Q(CommandMenuText(cmd::kAbout)).remove(QStringLiteral("...")));
  auto* row = new QHBoxLayout(&dialog);
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(QPixmap(QStringLiteral(":/toolbar/program.png")));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);
  auto* column = new QVBoxLayout;
  // The name is HTML-escaped because the label renders the bold markup as rich text; an ampersand
  // or angle bracket in the name would otherwise be read as markup.
  auto* name = new QLabel(QStringLiteral("<b style=\"font-size:14pt\">%1</b>").arg(Text(msg::kProductName).toHtmlEscaped()), &dialog);
  column->addWidget(name);
  column->addWidget(new QLabel(Q(ProductVersionText()), &dialog));
  column->addSpacing(8);
  column->addWidget(new QLabel(Q(LoadDialogText(dlg::kAboutWrittenBy)), &dialog));
  column->addWidget(new QLabel(Q(LoadDialogText(dlg::kAboutTranslatedBy)), &dialog));
  column->addWidget(new QLabel(Text(msg::kUrlHomePage), &dialog));
  row->addLayout(column);
  // Mouse presses over any label pass through to the dialog, so clicking on text closes the box
  // just like clicking on empty space.
  for (QLabel* l : dialog.findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  dialog.exec();
}

}  // namespace quill::app
