/*
 * Builds the modal check-options dialog over a CheckDialogState: three check boxes for the checks,
 * a distance field with two unit radio buttons, and OK and Cancel. Each toggle writes the ticks
 * back into the state and asks it which controls to enable. OK writes the unit, lets the state
 * judge the distance text, and closes only when the state returns no error. RunCheckDialog runs it
 * modally and reports whether it was accepted.
 */
#include "app/check_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/qt_text.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

class CheckDialog : public QDialog {
 public:
  CheckDialog(QWidget* owner, Prompter& prompter, CheckDialogState& state)
      : QDialog(owner), prompter_(prompter), state_(state) {
    setObjectName(QStringLiteral("checkDialog"));
    setWindowTitle(Q(LoadDialogText(dlg::kCheckTitle)));
    // A check the state does not offer is disabled but still shows its saved tick.
    similar_ = Box(dlg::kCheckSimilarNames, "checkSimilar", state.available().similar_names,
                   state.choices().similar_names);
    near_ = Box(dlg::kCheckNearDistances, "checkNear", state.available().near_distances,
                state.choices().near_distances);
    number_ = new QLineEdit(Q(state.NumberText()), this);
    number_->setObjectName(QStringLiteral("checkNumber"));
    // kMaxDistanceDigits caps only the typed length; the state judges the value itself on OK.
    number_->setMaxLength(kMaxDistanceDigits);
    large_ = new QRadioButton(Q(state.UnitText(true)), this);
    large_->setObjectName(QStringLiteral("checkLargeUnit"));
    small_ = new QRadioButton(Q(state.UnitText(false)), this);
    small_->setObjectName(QStringLiteral("checkSmallUnit"));
    (state.choices().large_unit ? large_ : small_)->setChecked(true);
    empty_ = Box(dlg::kCheckEmptyCoordinates, "checkEmpty", state.available().empty_coordinates,
                 state.choices().empty_coordinates);
    ok_ = new QPushButton(Q(LoadDialogText(dlg::kOk)), this);
    ok_->setObjectName(QStringLiteral("checkOk"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(Q(LoadDialogText(dlg::kCancel)), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(similar_, 0, 0, 1, 4);
    grid->addWidget(near_, 1, 0);
    grid->addWidget(number_, 1, 1);
    grid->addWidget(large_, 1, 2);
    grid->addWidget(small_, 1, 3);
    grid->addWidget(empty_, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    // The keyboard walks the controls in reading order, whatever the layout does.
    QWidget* order[] = {similar_, near_, number_, large_, small_, empty_, ok_, cancel};
    // setTabOrder chains each control to the next one: similar to near, near to number, and so on
    // until ok to cancel.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Refresh runs on every toggle and once more below, so OK and the distance controls also match
    // the starting ticks.
    for (QCheckBox* box : {similar_, near_, empty_}) connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(ok_, &QPushButton::clicked, this, [this] { AcceptChoices(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
  }

 private:
  // Makes one check box with an object name for lookup; it is disabled when its check is not
  // available.
  QCheckBox* Box(int text_id, const char* name, bool available, bool ticked) {
    auto* box = new QCheckBox(Q(LoadDialogText(text_id)), this);
    box->setObjectName(QLatin1String(name));
    box->setEnabled(available);
    box->setChecked(ticked);
    return box;
  }

  void Refresh() {
    // The ticks go into the state first, because AcceptEnabled and DistanceEnabled read them from
    // there.
    CheckPoisOptions& c = state_.choices();
    c.similar_names = similar_->isChecked();
    c.near_distances = near_->isChecked();
    c.empty_coordinates = empty_->isChecked();
    ok_->setEnabled(state_.AcceptEnabled());
    // The number field and both unit buttons are enabled or disabled together.
    for (QWidget* w : {static_cast<QWidget*>(number_), static_cast<QWidget*>(large_), static_cast<QWidget*>(small_)})
      w->setEnabled(state_.DistanceEnabled());
  }

  void AcceptChoices() {
    // The unit is read from the buttons only here, on OK, and not on each toggle.
    state_.choices().large_unit = large_->isChecked();
    const int error = state_.Accept(U(number_->text()));
    // A non-zero result is the id of a message to show. The dialog stays open with the text
    // selected so it can be typed again.
    if (error != 0) {
      prompter_.Ask(error, {}, Buttons::Ok, MessageIcon::Information);
      number_->setFocus();
      number_->selectAll();
      return;
    }
    accept();
  }

  Prompter& prompter_;
  CheckDialogState& state_;
  QCheckBox* similar_;
  QCheckBox* near_;
  QLineEdit* number_;
  QRadioButton* large_;
  QRadioButton* small_;
  QCheckBox* empty_;
  QPushButton* ok_;
};

}  // namespace

// The dialog lives on the stack for the modal exec, and it writes the state in place, so the
// caller reads the choices after a true return.
bool RunCheckDialog(QWidget* owner, Prompter& prompter, CheckDialogState& state) {
  CheckDialog dialog(owner, prompter, state);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace quill::app
