/*
 * Runs the modal Find or Replace dialog on a SearchSettings record. The fields start from the
 * settings. Only an accepted dialog with a non-empty find text writes them back, so Cancel leaves
 * the settings as they were. In replace mode the dialog adds the replacement row and changes the
 * title and the wording of the all-matches box.
 */
#include "app/search_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/qt_text.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

QLineEdit* AddTextRow(QDialog* dialog, QFormLayout* form, int label_id, const std::u16string& text,
                      const char* name) {
  auto* box = new QLineEdit(Q(text), dialog);
  box->setObjectName(QLatin1String(name));
  // Typing stops at kMaxSearchText characters, and starting text longer than that is cut down to
  // it.
  box->setMaxLength(static_cast<int>(kMaxSearchText));
  auto* label = new QLabel(Q(LoadDialogText(label_id)), dialog);
  label->setBuddy(box);  // the label's mnemonic reaches the box
  form->addRow(label, box);
  return box;
}

QCheckBox* AddCheck(QDialog* dialog, QVBoxLayout* layout, int text_id, bool checked, const char* name) {
  auto* box = new QCheckBox(Q(LoadDialogText(text_id)), dialog);
  box->setObjectName(QLatin1String(name));
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}

}  // namespace

bool RunSearchDialog(QWidget* owner, SearchSettings& settings, bool replace) {
  QDialog dialog(owner);
  dialog.setObjectName(QLatin1String(replace ? "replaceDialog" : "findDialog"));
  dialog.setWindowTitle(Q(LoadDialogText(replace ? dlg::kReplaceTitle : dlg::kFindTitle)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  QLineEdit* find = AddTextRow(&dialog, form, dlg::kFindText, settings.find, "findText");
  QLineEdit* replacement =
      replace ? AddTextRow(&dialog, form, dlg::kReplaceText, settings.replace, "replaceText") : nullptr;
  QCheckBox* match_case = AddCheck(&dialog, layout, dlg::kFindMatchCase, settings.match_case, "matchCase");
  QCheckBox* name_only = AddCheck(&dialog, layout, dlg::kFindNameOnly, settings.name_only, "nameOnly");
  QCheckBox* all = AddCheck(&dialog, layout, replace ? dlg::kReplaceAll : dlg::kFindSelectAll,
                            settings.all_matches, "allMatches");
  QDialogButtonBox* buttons = OkCancel(&dialog);
  layout->addWidget(buttons);
  // Found by object name, which requires OkCancel to name its OK button "ok"; otherwise ok is null
  // when setDefault and refresh use it.
  QPushButton* ok = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
  QAbstractButton* cancel = nullptr;
  // Cancel is found by its reject role, since it has no name; if more than one button has that
  // role, the last one is taken.
  for (QAbstractButton* b : buttons->buttons())
    if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole) cancel = b;
  ok->setDefault(true);

  // A fixed order for Tab, whatever the button box's platform order is.
  QWidget* order[] = {find, replacement, match_case, name_only, all, ok, cancel};
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    // The replacement box is null in Find mode and is skipped, so Tab goes straight from the find
    // text to the check boxes.
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  // OK stays disabled while the find text is empty; refresh runs once right away for the starting
  // text.
  const auto refresh = [&] { ok->setEnabled(!find->text().isEmpty()); };
  QObject::connect(find, &QLineEdit::textChanged, &dialog, refresh);
  refresh();
  find->selectAll();
  find->setFocus();
  dialog.setMinimumWidth(360);
  // An empty find text counts as cancel even when the dialog was accepted, and nothing is written
  // back.
  if (dialog.exec() != QDialog::Accepted || find->text().isEmpty()) return false;
  settings.find = U(find->text());
  if (replacement) settings.replace = U(replacement->text());
  settings.match_case = match_case->isChecked();
  settings.name_only = name_only->isChecked();
  settings.all_matches = all->isChecked();
  return true;
}

}  // namespace quill::app
