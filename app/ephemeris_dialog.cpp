/*
 * Draws the ephemeris state as a dialog: status text, chip choice, target drive and folder, and
 * the save, retry and cancel buttons. Every control hands its input to state_, and Refresh then
 * redraws everything from it. While the state is busy, a 500 ms timer calls Tick, which advances
 * the state. The busy_shown callback reports each busy change to the caller. The drive list is
 * rebuilt whenever mounts change.
 */
#include "app/ephemeris_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

constexpr int kTickMs = 500;

QString DialogText(int id) { return Q(LoadDialogText(id)); }

}  // namespace

EphemerisDialog::EphemerisDialog(QWidget* parent, EphemerisDialogState::Services services,
                                 std::function<void(bool)> busy_shown)
    : QDialog(parent),
      state_([&] {
        services.status_changed = [this](std::u16string_view text) {
          if (status_) status_->setText(Q(text));
        };
        return std::move(services);
      }()),
      busy_shown_(std::move(busy_shown)) {
  setObjectName(QStringLiteral("ephemerisDialog"));
  setWindowTitle(DialogText(dlg::kEphemerisTitle));
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kQuickGpsFix))));

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("ephemerisStatus"));
  status_->setTextFormat(Qt::PlainText);
  status_->setMinimumWidth(520);
  auto* chips = new QGroupBox(this);
  global_locate_ = new QRadioButton(DialogText(dlg::kEphemerisGlobalLocate), chips);
  sirf_ = new QRadioButton(DialogText(dlg::kEphemerisSirfStar), chips);
  auto* chip_row = new QHBoxLayout(chips);
  chip_row->addWidget(global_locate_);
  chip_row->addWidget(sirf_);
  save_in_ = new QLabel(DialogText(dlg::kEphemerisSaveIn), this);
  drives_ = new QComboBox(this);
  drives_->setObjectName(QStringLiteral("ephemerisDrives"));
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("ephemerisFolder"));
  folder_->setMinimumWidth(240);
  save_ = new QPushButton(DialogText(dlg::kEphemerisSave), this);
  retry_ = new QPushButton(DialogText(dlg::kEphemerisRetry), this);
  cancel_ = new QPushButton(DialogText(dlg::kCancel), this);
  auto* choice_row = new QHBoxLayout;
  choice_row->addWidget(save_in_);
  choice_row->addWidget(drives_);
  choice_row->addWidget(folder_, 1);
  choice_row->addWidget(save_);
  auto* button_row = new QHBoxLayout;
  button_row->addStretch(1);
  button_row->addWidget(retry_);
  button_row->addWidget(cancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(status_);
  column->addWidget(chips);
  column->addLayout(choice_row);
  column->addLayout(button_row);

  connect(global_locate_, &QRadioButton::clicked, this, [this] { state_.ChooseChip(EphemerisChip::kGlobalLocate); });
  connect(sirf_, &QRadioButton::clicked, this, [this] { state_.ChooseChip(EphemerisChip::kSirfStar); });
  // activated fires only on user picks, so refilling the list in FillDriveList does not call
  // ChooseDrive.
  connect(drives_, &QComboBox::activated, this, [this](int index) {
    state_.ChooseDrive(index);
    folder_->setText(Q(state_.folder_text()));
  });
  connect(folder_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.SetFolderText(U(text)); });
  connect(save_, &QPushButton::clicked, this, [this] {
    state_.SaveChosen();
    Refresh();
  });
  connect(retry_, &QPushButton::clicked, this, [this] {
    state_.Retry();
    Refresh();
  });
  // This goes through the overridden reject, which refuses while the state is busy.
  connect(cancel_, &QPushButton::clicked, this, &EphemerisDialog::reject);
  connect(&timer_, &QTimer::timeout, this, &EphemerisDialog::Tick);

  state_.Open();
  FillDriveList();
  Refresh();
}

void EphemerisDialog::FillDriveList() {
  // An open popup is closed around the rebuild and reopened afterwards, so it never shows stale
  // entries.
  const bool open = drives_->view()->isVisible();
  if (open) drives_->hidePopup();
  drives_->clear();
  for (const Drive& drive : state_.drives()) drives_->addItem(QString::fromStdString(drive.path));
  drives_->setCurrentIndex(state_.selected_drive());
  folder_->setText(Q(state_.folder_text()));
  if (open) drives_->showPopup();
}

void EphemerisDialog::Tick() {
  // the download lets timer events through while it waits
  if (ticking_) return;
  ticking_ = true;
  state_.Tick();
  ticking_ = false;
  // On cancel the timer stops and the busy display is cleared before closing. QDialog::reject is
  // called directly, skipping the busy check in reject().
  if (state_.cancelled()) {
    timer_.stop();
    if (busy_shown_) busy_shown_(false);
    QDialog::reject();
    return;
  }
  Refresh();
}

void EphemerisDialog::Refresh() {
  const bool busy = state_.busy();
  // The timer runs exactly while the state is busy; it is started only when inactive, so each
  // redraw does not restart it.
  if (busy && !timer_.isActive()) timer_.start(kTickMs);
  if (!busy) timer_.stop();
  if (busy_shown_) busy_shown_(busy);
  status_->setText(Q(state_.status_text()));
  (state_.chip() == EphemerisChip::kGlobalLocate ? global_locate_ : sirf_)->setChecked(true);
  // The index and text are set only when they differ, so a redraw does not disturb the user's
  // editing.
  if (drives_->currentIndex() != state_.selected_drive()) drives_->setCurrentIndex(state_.selected_drive());
  if (folder_->text() != Q(state_.folder_text())) folder_->setText(Q(state_.folder_text()));
  const bool controls = state_.ControlsEnabled();
  const bool choice = state_.ChoiceEnabled();
  for (QWidget* w : {static_cast<QWidget*>(global_locate_), static_cast<QWidget*>(sirf_),
                     static_cast<QWidget*>(retry_)})
    w->setEnabled(controls);
  for (QWidget* w : {static_cast<QWidget*>(save_in_), static_cast<QWidget*>(drives_), static_cast<QWidget*>(folder_),
                     static_cast<QWidget*>(save_)})
    w->setEnabled(choice);
  // Cancel is disabled while busy, matching reject(), which refuses to close in that case.
  cancel_->setEnabled(!busy);
  // Once finished, the cancel button becomes the close button and takes focus.
  if (state_.finished()) {
    cancel_->setText(Text(msg::kCloseButton));
    cancel_->setFocus();
  }
}

void EphemerisDialog::DrivesChanged() {
  state_.DrivesChanged();
  FillDriveList();
  Refresh();
}

void EphemerisDialog::reject() {
  // Escape or closing the window while busy is ignored, so the state must leave busy first.
  if (state_.busy()) return;
  if (busy_shown_) busy_shown_(false);
  QDialog::reject();
}

}  // namespace quill::app
