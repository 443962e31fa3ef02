/*
 * Builds the options dialog around an OptionsDialogState that holds every value, decides which
 * controls are enabled and whether OK may close. Each control is created from that state and
 * stored in a map keyed by its control id, so one refresh pass can ask the state about every id
 * after a box is toggled. Typing, arrow clicks and the language list write straight into the
 * state. OK runs the state's check and either shows its message or accepts, and the state's result
 * is returned only for an accepted dialog.
 */
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/qt_platform.h"
#include "app/qt_text.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

// A number box with its up-down arrows; the text may be anything the logic allows.
struct UpDown {
  QWidget* widget;
  QLineEdit* edit;
  QToolButton* up;
  QToolButton* down;
};

// The validator admits digits only, empty text included, so range checks are left to the state.
// The edit's width is the width of "00" for every two characters plus 28 pixels; e.g. 4 characters
// give twice the width of "00" plus 28.
UpDown MakeUpDown(QWidget* parent, int chars, const QString& name) {
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* edit = new QLineEdit(w);
  edit->setObjectName(name);
  edit->setMaxLength(chars);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00")) * chars / 2 + 28);
  edit->setAlignment(Qt::AlignRight);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  auto* up = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(w);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    // Each arrow is half the edit's height so the pair stacks beside it; auto-repeat keeps
    // stepping while a button is held.
    b->setFixedSize(16, edit->sizeHint().height() / 2);
    b->setAutoRepeat(true);
    arrows->addWidget(b);
  }
  row->addWidget(edit);
  row->addLayout(arrows);
  row->addStretch(1);
  return {w, edit, up, down};
}

}  // namespace

std::optional<OptionValues> RunOptionsDialog(QWidget* owner, const OptionValues& current, DocumentKind kind) {
  OptionsDialogState state(current, kind);
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("optionsDialog"));
  dialog.setWindowTitle(Q(LoadDialogText(dlg::kOptionsTitle)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* general = new QGroupBox(Q(LoadDialogText(dlg::kOptionsGeneral)), &dialog);
  auto* grid = new QGridLayout(general);
  auto* maps = new QGroupBox(Q(LoadDialogText(dlg::kOptionsGoogleMaps)), &dialog);
  auto* maps_layout = new QGridLayout(maps);
  layout->addWidget(general);
  layout->addWidget(maps);

  QMap<int, QWidget*> controls;
  // Boxes are indexed in OptionFlag order. Each box's control id comes from opt::kBoxIds, and its
  // label id is dlg::kOptionsBox offset by how far that control id lies past 5550.
  QCheckBox* boxes[kOptionCount];
  for (int f = 0; f < kOptionCount; ++f) {
    const int id = opt::kBoxIds[f];
    boxes[f] = new QCheckBox(Q(LoadDialogText(dlg::kOptionsBox + id - 5550)), &dialog);
    boxes[f]->setObjectName(QStringLiteral("box%1").arg(id));
    boxes[f]->setChecked(state.IsChecked(static_cast<OptionFlag>(f)));
    controls[id] = boxes[f];
  }
  UpDown files = MakeUpDown(&dialog, opt::kFileCountChars, QStringLiteral("fileCount"));
  UpDown interval = MakeUpDown(&dialog, opt::kBackupIntervalChars, QStringLiteral("backupInterval"));
  // Only the up arrows go into the map; refresh copies each up arrow's enabled state to its down
  // arrow.
  controls[opt::kFileCountEdit] = files.edit;
  controls[opt::kFileCountUpDown] = files.up;
  controls[opt::kBackupIntervalEdit] = interval.edit;
  controls[opt::kBackupIntervalUpDown] = interval.up;
  files.edit->setText(Q(state.FileCountText()));
  interval.edit->setText(Q(state.BackupIntervalText()));

  // General: two columns of boxes in the order of their ids.
  int row = 0;
  // Ids 5550 to 5572, less 5561 and 5562, give 21 boxes: rows 0 to 10 fill column 0 and the next
  // ten fill column 1 from its top. Box 5560 shares its line with the file count box, and 5572
  // with the backup interval box.
  for (int id = 5550; id <= 5572; ++id) {
    if (id == 5561 || id == 5562) continue;
    const int column = row < 11 ? 0 : 1;
    const int r = row < 11 ? row : row - 11;
    auto* box = qobject_cast<QCheckBox*>(controls[id]);
    if (id == 5560 || id == 5572) {
      auto* line = new QHBoxLayout;
      line->addWidget(box);
      line->addWidget(id == 5560 ? files.widget : interval.widget);
      line->addStretch(1);
      grid->addLayout(line, r, column);
    } else {
      grid->addWidget(box, r, column);
    }
    ++row;
  }
  auto* language_label = new QLabel(Q(LoadDialogText(dlg::kOptionsLanguage)), &dialog);
  auto* language = new QComboBox(&dialog);
  language->setObjectName(QStringLiteral("mapLanguage"));
  for (int i = 0; i < kMapLanguageCount; ++i) language->addItem(Text(kMapLanguageNameIds[i]));
  language->setCurrentIndex(state.MapLanguage());
  language_label->setBuddy(language);
  controls[opt::kMapLanguageList] = language;
  maps_layout->addWidget(language_label, 0, 0);
  maps_layout->addWidget(language, 1, 0);
  // Controls 5576 to 5578 sit in the maps group's second column beside the language list.
  maps_layout->addWidget(controls[5576], 0, 1);
  maps_layout->addWidget(controls[5577], 1, 1);
  maps_layout->addWidget(controls[5578], 2, 1);
  maps_layout->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(&dialog);
  // OK gets its own handler rather than the button box's accepted signal, so the dialog closes
  // only once the state's check passes.
  QPushButton* ok = buttons->addButton(Q(LoadDialogText(dlg::kOk)), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(LoadDialogText(dlg::kCancel)), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  // The lambdas capture locals by reference; this holds because the dialog is run and destroyed
  // inside this function.
  auto refresh = [&] {
    for (auto it = controls.begin(); it != controls.end(); ++it) it.value()->setEnabled(state.IsEnabled(it.key()));
    files.down->setEnabled(files.up->isEnabled());
    interval.down->setEnabled(interval.up->isEnabled());
  };
  for (int f = 0; f < kOptionCount; ++f) {
    QObject::connect(boxes[f], &QCheckBox::toggled, &dialog, [&, f](bool on) {
      state.SetChecked(static_cast<OptionFlag>(f), on);
      refresh();
    });
  }
  // The edit is left untouched when the stepped text already matches, so stepping at a limit does
  // not move the caret.
  auto show_text = [](QLineEdit* edit, const std::u16string& text) {
    if (edit->text() != Q(text)) edit->setText(Q(text));
  };
  // textEdited fires only for typing and not for setText, so stepped values are not fed back into
  // the state a second time.
  QObject::connect(files.edit, &QLineEdit::textEdited, &dialog, [&](const QString& t) { state.SetFileCountText(U(t)); });
  QObject::connect(interval.edit, &QLineEdit::textEdited, &dialog,
                   [&](const QString& t) { state.SetBackupIntervalText(U(t)); });
  QObject::connect(files.up, &QToolButton::clicked, &dialog, [&] { state.StepFileCount(1); show_text(files.edit, state.FileCountText()); });
  QObject::connect(files.down, &QToolButton::clicked, &dialog, [&] { state.StepFileCount(-1); show_text(files.edit, state.FileCountText()); });
  QObject::connect(interval.up, &QToolButton::clicked, &dialog, [&] { state.StepBackupInterval(1); show_text(interval.edit, state.BackupIntervalText()); });
  QObject::connect(interval.down, &QToolButton::clicked, &dialog, [&] { state.StepBackupInterval(-1); show_text(interval.edit, state.BackupIntervalText()); });
  QObject::connect(language, qOverload<int>(&QComboBox::currentIndexChanged), &dialog,
                   [&](int i) { state.SetMapLanguage(i); });
  QtPrompter prompter(&dialog, nullptr);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    const auto check = state.CheckOk();
    if (check.message != 0) {
      prompter.Ask(check.message, u"", Buttons::Ok, MessageIcon::Information);
      // When the check names a line edit, its text is selected and focused so it can be retyped;
      // the dialog stays open.
      if (auto* edit = qobject_cast<QLineEdit*>(controls.value(check.focus_control))) {
        edit->selectAll();
        edit->setFocus();
      }
      return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Sets the controls' initial enabled states before the dialog is shown.
  refresh();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return state.Result();
}

}  // namespace quill::app
