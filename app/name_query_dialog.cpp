/*
 * Two linked name fields. An edit in either goes to fields_, which works out both texts, and the
 * other field is filled from it. The only button rejects the dialog and so closes it.
 */
#include "app/name_query_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

NameQueryDialog::NameQueryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("nameQueryDialog"));
  setWindowTitle(Q(LoadDialogText(dlg::kNameQueryTitle)));
  // The icon is the toolbar image of the name look-up command.
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kLookUpNames))));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  tomtom_ = new QLineEdit(this);
  tomtom_->setObjectName(QStringLiteral("tomtomName"));
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("fileName"));
  // Typing is held to the cap; the translation shown in the other field may be longer.
  for (QLineEdit* field : {tomtom_, file_}) field->setMinimumWidth(360);
  form->addRow(Q(LoadDialogText(dlg::kNameQueryTomTom)), tomtom_);
  form->addRow(Q(LoadDialogText(dlg::kNameQueryFile)), file_);
  column->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(LoadDialogText(dlg::kNameQueryClose)), QDialogButtonBox::RejectRole);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only what the person types drives the other field; filling it must not echo back.
  connect(tomtom_, &QLineEdit::textEdited, this, [this](const QString& text) {
    fields_.EditTomTomName(U(text));
    // Only when the typed text is over the cap is the field reset to what fields_ kept, because
    // setText would move the cursor to the end on every keystroke.
    if (text.size() > static_cast<int>(kNameQueryFieldCap)) tomtom_->setText(Q(fields_.tomtom_name()));
    file_->setText(Q(fields_.file_name()));
  });
  connect(file_, &QLineEdit::textEdited, this, [this](const QString& text) {
    fields_.EditFileName(U(text));
    if (text.size() > static_cast<int>(kNameQueryFieldCap)) file_->setText(Q(fields_.file_name()));
    tomtom_->setText(Q(fields_.tomtom_name()));
  });
}

}  // namespace quill::app
