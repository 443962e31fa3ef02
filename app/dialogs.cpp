/*
 * Builds the combine-columns and delete-column-data dialogs in code. Each dialog holds a
 * logic-side state object and feeds it every list, box and check change. It then redraws from that
 * state: which boxes are enabled, their length and digit rules, and whether OK is enabled. On
 * acceptance the state is checked once more and passed to the matching command, together with the
 * document and progress.
 */
#include "app/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "editing/column_commands.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

QString PartText(CombinePart part) {
  switch (part) {
    case CombinePart::Text: return Q(LoadDialogText(dlg::kCombineText));
    case CombinePart::Serial: return Q(LoadDialogText(dlg::kCombineSerial));
    case CombinePart::Name: return Q(LoadDialogText(dlg::kCombineName));
    case CombinePart::Phone: return Q(LoadDialogText(dlg::kCombinePhone));
    case CombinePart::Comment: return Q(LoadDialogText(dlg::kCombineComment));
  }
  // This is reached only for a value outside the listed parts, and gives an empty text.
  return {};
}

}  // namespace

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  // The "ok" object name lets the dialogs find this button with findChild.
  buttons->addButton(Q(LoadDialogText(dlg::kOk)), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
  buttons->addButton(Q(LoadDialogText(dlg::kCancel)), QDialogButtonBox::RejectRole);
  // Wiring these signals to the dialog makes exec() return Accepted or Rejected to match the
  // button pressed.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

namespace {

// One list with its text box: "Delante texto/columna" or "Final texto/columna".
struct CombineSide {
  QComboBox* list;
  QLineEdit* box;
};

}  // namespace

bool RunCombineColumnsDialog(QWidget* owner, Document& doc, Progress* progress) {
  CombineColumnsDialogState state(doc.compact_records);
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("combineColumnsDialog"));
  dialog.setWindowTitle(Q(LoadDialogText(dlg::kCombineTitle)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // Puts the label across both columns at row, with the list and box side by side on row + 1. The
  // list order follows the items array, which the index handlers below rely on.
  auto make_side = [&](int row, int label_id, const auto& items, const char* name) {
    auto* label = new QLabel(Q(LoadDialogText(label_id)), &dialog);
    auto* list = new QComboBox(&dialog);
    list->setObjectName(QString::fromLatin1(name) + QStringLiteral("List"));
    for (CombinePart part : items) list->addItem(PartText(part));
    auto* box = new QLineEdit(&dialog);
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
    box->setMinimumWidth(180);
    label->setBuddy(list);
    grid->addWidget(label, row, 0, 1, 2);
    grid->addWidget(list, row + 1, 0);
    grid->addWidget(box, row + 1, 1);
    return CombineSide{list, box};
  };
  CombineSide front = make_side(0, dlg::kCombineFront, kCombineFrontItems, "front");
  CombineSide end = make_side(2, dlg::kCombineEnd, kCombineEndItems, "end");
  grid->setColumnStretch(1, 1);
  QDialogButtonBox* buttons = OkCancel(&dialog);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  QPushButton* ok = buttons->findChild<QPushButton*>(QStringLiteral("ok"));

  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &dialog);
  // Signals are blocked so that writing the state's text into the box does not call back into
  // SetFrontText or SetEndText.
  auto show_box = [&](QLineEdit* edit, const CombineBox& box) {
    edit->blockSignals(true);
    edit->setEnabled(box.enabled);
    // A limit of zero or less means no limit; 32767 is QLineEdit's default maximum length.
    edit->setMaxLength(box.limit > 0 ? static_cast<int>(box.limit) : 32767);
    edit->setValidator(box.digits_only ? digits : nullptr);
    // The text is set only when it differs, so an unchanged box keeps its cursor position.
    if (edit->text() != Q(box.text)) edit->setText(Q(box.text));
    edit->blockSignals(false);
  };
  auto refresh = [&] {
    show_box(front.box, state.front_box);
    show_box(end.box, state.end_box);
    ok->setEnabled(state.OkEnabled());
  };
  // The list index is the position of the state's part in the items array. If the part is absent,
  // find gives an index one past the last item.
  front.list->setCurrentIndex(static_cast<int>(std::find(kCombineFrontItems.begin(), kCombineFrontItems.end(), state.front) - kCombineFrontItems.begin()));
  end.list->setCurrentIndex(static_cast<int>(std::find(kCombineEndItems.begin(), kCombineEndItems.end(), state.end) - kCombineEndItems.begin()));
  // Re-applies the initial choices to the state before any handler is connected, so no handler
  // reacts yet.
  state.ChooseFront(state.front);
  state.ChooseEnd(state.end);
  QObject::connect(front.list, qOverload<int>(&QComboBox::currentIndexChanged), &dialog, [&](int i) {
    // currentIndexChanged reports -1 when the list has no selection, and that value is never used
    // as an array index.
    if (i >= 0) state.ChooseFront(kCombineFrontItems[i]);
    refresh();
  });
  QObject::connect(end.list, qOverload<int>(&QComboBox::currentIndexChanged), &dialog, [&](int i) {
    if (i >= 0) state.ChooseEnd(kCombineEndItems[i]);
    refresh();
  });
  QObject::connect(front.box, &QLineEdit::textChanged, &dialog, [&](const QString& t) {
    state.SetFrontText(U(t));
    // Typing only updates the OK button; the boxes are not rewritten while they are being edited.
    ok->setEnabled(state.OkEnabled());
  });
  QObject::connect(end.box, &QLineEdit::textChanged, &dialog, [&](const QString& t) {
    state.SetEndText(U(t));
    ok->setEnabled(state.OkEnabled());
  });
  refresh();
  dialog.setMinimumWidth(420);
  // The command runs only if the dialog was accepted and the state still allows it.
  if (dialog.exec() != QDialog::Accepted || !state.OkEnabled()) return false;
  CombineColumnsCommand(doc, state, progress);
  return true;
}

bool RunDeleteColumnDataDialog(QWidget* owner, Document& doc, Progress* progress) {
  DeleteColumnDataDialogState state(doc.kind);
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("deleteColumnDataDialog"));
  dialog.setWindowTitle(Q(LoadDialogText(dlg::kDeleteColumnsTitle)));
  auto* layout = new QVBoxLayout(&dialog);
  // Holds one check box per column-data choice; the boxes are children of the dialog and outlive
  // the loop.
  QCheckBox* boxes[kColumnDataBoxCount];
  QDialogButtonBox* buttons = OkCancel(&dialog);
  QPushButton* ok = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
  for (int i = 0; i < kColumnDataBoxCount; ++i) {
    // The box texts are consecutive ids starting at kDeleteColumnsBox, one per box index.
    boxes[i] = new QCheckBox(Q(LoadDialogText(dlg::kDeleteColumnsBox + i)), &dialog);
    boxes[i]->setObjectName(QStringLiteral("box%1").arg(i));
    boxes[i]->setEnabled(state.BoxEnabled(i));
    layout->addWidget(boxes[i]);
    // i is captured by value so each box reports its own index. Everything else is captured by
    // reference and stays alive while exec() runs.
    QObject::connect(boxes[i], &QCheckBox::toggled, &dialog, [&, i](bool on) {
      state.SetChecked(i, on);
      ok->setEnabled(state.OkEnabled());
    });
  }
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // Sets OK once before showing, so it starts as the state's initial condition says.
  ok->setEnabled(state.OkEnabled());
  dialog.setMinimumWidth(320);
  if (dialog.exec() != QDialog::Accepted || !state.OkEnabled()) return false;
  DeleteColumnDataCommand(doc, state, progress);
  return true;
}

}  // namespace quill::app
