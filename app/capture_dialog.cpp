/*
 * Implements the capture dialog: it builds the widgets, fills them from the CaptureDialogState it
 * owns, and forwards each edit to that state before redrawing the size fields or the OK button
 * from it. The state holds the values and the widgets only show them; showing_ is set while
 * ShowSizes writes into the spin boxes, so the resulting textChanged signals are not fed back. The
 * dialog ends through done() with an Outcome: kCopy once Accept has checked the folder and size
 * and recorded the selected captures, kDeleteAll after confirmation, kRefresh, or reject for
 * cancel.
 */
#include "app/capture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "app/folder_browser.h"
#include "app/qt_platform.h"
#include "app/qt_text.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {

namespace {

QString DialogText(int id) { return Q(LoadDialogText(id)); }

// The icon path is built from the command's button image name, as ":/toolbar/<image>.png".
QIcon CommandIcon() { return QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kDumpDevice))); }

// The spin boxes take any four digits; the range is checked on "Aceptar".
constexpr int kSpinLimit = 9999;

}  // namespace

CaptureDialog::CaptureDialog(QWidget* parent, CaptureDialogState state, QtPrompter& prompter)
    : QDialog(parent), state_(std::move(state)), prompter_(prompter) {
  setObjectName(QStringLiteral("captureDialog"));
  setWindowTitle(DialogText(dlg::kCapturesTitle));
  setWindowIcon(CommandIcon());
  BuildControls();
  Fill();
  RefreshButtons();
}

void CaptureDialog::BuildControls() {
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("captureList"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({Text(msg::kDeviceColumnName), Text(msg::kDeviceColumnDate)});
  list_->setMinimumHeight(160);
  timestamp_ = new QCheckBox(DialogText(dlg::kCapturesTimestamp), this);
  select_all_ = new QPushButton(DialogText(dlg::kCapturesSelectAll), this);
  delete_all_ = new QPushButton(DialogText(dlg::kCapturesDeleteAll), this);
  refresh_ = new QPushButton(DialogText(dlg::kCapturesRefresh), this);
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("captureFolder"));
  browse_ = new QPushButton(DialogText(dlg::kCapturesBrowse), this);
  browse_->setFixedWidth(32);
  specify_size_ = new QCheckBox(DialogText(dlg::kCapturesSpecifySize), this);
  width_label_ = new QLabel(DialogText(dlg::kCapturesWidth), this);
  height_label_ = new QLabel(DialogText(dlg::kCapturesHeight), this);
  width_ = new QSpinBox(this);
  height_ = new QSpinBox(this);
  // Both spin boxes accept 0 to 9999 while typing; the state's CheckSize applies the real bounds
  // on OK.
  for (QSpinBox* spin : {width_, height_}) spin->setRange(0, kSpinLimit);
  pixels_ = new QRadioButton(DialogText(dlg::kCapturesPixels), this);
  percent_ = new QRadioButton(DialogText(dlg::kCapturesPercent), this);
  keep_ratio_ = new QCheckBox(DialogText(dlg::kCapturesKeepRatio), this);
  result_size_ = new QLabel(this);
  result_size_->setTextFormat(Qt::PlainText);
  rotations_ = new QComboBox(this);
  // Combo index maps to these degrees in order (index 2 shows 180), and Fill uses the state's
  // rotation() directly as that index.
  for (const char* degrees : {"0", "90", "180", "270"}) rotations_->addItem(QString::fromLatin1(degrees));
  formats_ = new QComboBox(this);
  // Combo index i stands for CaptureFormatAt(i), so the index passed to SetFormat and read from
  // format() uses the same numbering.
  for (int i = 0; i < kCaptureFormatCount; ++i) formats_->addItem(Text(CaptureFormatAt(i).text_id));
  ok_ = new QPushButton(DialogText(dlg::kOk), this);
  // As the default button, OK runs Accept when Enter is pressed in the dialog.
  ok_->setDefault(true);
  cancel_ = new QPushButton(DialogText(dlg::kCancel), this);

  auto* list_buttons = new QHBoxLayout;
  list_buttons->addWidget(timestamp_);
  list_buttons->addStretch(1);
  list_buttons->addWidget(select_all_);
  list_buttons->addWidget(delete_all_);
  list_buttons->addWidget(refresh_);
  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_, 1);
  folder_row->addWidget(browse_);
  auto* size = new QGridLayout;
  size->addWidget(specify_size_, 0, 0, 1, 4);
  size->addWidget(width_label_, 1, 0);
  size->addWidget(width_, 1, 1);
  size->addWidget(pixels_, 1, 2);
  size->addWidget(keep_ratio_, 1, 3);
  size->addWidget(height_label_, 2, 0);
  size->addWidget(height_, 2, 1);
  size->addWidget(percent_, 2, 2);
  size->addWidget(new QLabel(DialogText(dlg::kCapturesResultSize), this), 3, 0);
  size->addWidget(result_size_, 3, 1, 1, 3);
  size->addWidget(new QLabel(DialogText(dlg::kCapturesRotate), this), 4, 0);
  size->addWidget(rotations_, 4, 1);
  size->addWidget(new QLabel(DialogText(dlg::kCapturesConvertTo), this), 4, 2);
  size->addWidget(formats_, 4, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(list_, 1);
  column->addLayout(list_buttons);
  column->addLayout(folder_row);
  column->addLayout(size);
  column->addLayout(buttons);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CaptureDialog::RefreshButtons);
  connect(select_all_, &QPushButton::clicked, list_, &QTreeWidget::selectAll);
  // Delete All ends the dialog only after the user confirms; the command then does the deleting.
  connect(delete_all_, &QPushButton::clicked, this, [this] {
    if (prompter_.Ask(msg::kDeleteAllFilesQuestion, {}, Buttons::OkCancel, MessageIcon::Question) == Answer::Ok)
      done(kDeleteAll);
  });
  // Refresh ends this dialog; the command lists the device again and opens a new one.
  connect(refresh_, &QPushButton::clicked, this, [this] { done(kRefresh); });
  connect(timestamp_, &QCheckBox::toggled, this, [this](bool on) { state_.SetTimestamp(on); });
  connect(folder_, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.SetFolderText(U(text));
    RefreshButtons();
  });
  // When editing ends, the field is replaced by the state's folder() value, which can differ from
  // the text that was typed.
  connect(folder_, &QLineEdit::editingFinished, this, [this] { folder_->setText(Q(state_.folder())); });
  connect(browse_, &QPushButton::clicked, this, &CaptureDialog::Browse);
  connect(specify_size_, &QCheckBox::toggled, this, [this](bool on) {
    state_.SetSpecifySize(on);
    ShowSizes();
  });
  // clicked, not toggled: only user clicks reach the state, not the setChecked calls made by
  // ShowSizes.
  connect(pixels_, &QRadioButton::clicked, this, [this] {
    state_.ChoosePixels();
    ShowSizes();
  });
  connect(percent_, &QRadioButton::clicked, this, [this] {
    state_.ChoosePercent();
    ShowSizes();
  });
  connect(keep_ratio_, &QCheckBox::clicked, this, [this](bool on) {
    state_.SetKeepRatio(on);
    ShowSizes();
  });
  // The state takes the typed text, then every size field except this one is redrawn from the
  // state.
  connect(width_, &QSpinBox::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    state_.TypeWidth(U(text));
    ShowSizes(width_);
  });
  connect(height_, &QSpinBox::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    state_.TypeHeight(U(text));
    ShowSizes(height_);
  });
  connect(rotations_, &QComboBox::currentIndexChanged, this, [this](int index) { state_.SetRotation(index); });
  connect(formats_, &QComboBox::currentIndexChanged, this, [this](int index) { state_.SetFormat(index); });
  connect(ok_, &QPushButton::clicked, this, &CaptureDialog::Accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CaptureDialog::Fill() {
  for (const CaptureItem& capture : state_.captures()) {
    // Rows are added in the order of captures(), which lets Accept map a row index straight to a
    // capture.
    auto* item = new QTreeWidgetItem(list_, {Q(capture.name), Q(capture.date)});
    // Items can be selected but not edited or dragged.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
  list_->resizeColumnToContents(0);
  list_->resizeColumnToContents(1);
  timestamp_->setEnabled(state_.TimestampEnabled());
  timestamp_->setChecked(state_.timestamp());
  delete_all_->setEnabled(state_.DeleteAllEnabled());
  select_all_->setEnabled(state_.SelectAllEnabled());
  folder_->setText(Q(state_.folder_text()));
  specify_size_->setChecked(state_.specify_size());
  rotations_->setCurrentIndex(state_.rotation());
  formats_->setCurrentIndex(state_.format());
  ShowSizes();
}

void CaptureDialog::ShowSizes(QSpinBox* typed_in) {
  showing_ = true;
  const bool on = state_.specify_size();
  // The size controls are enabled only while Specify size is on; their values are still shown when
  // it is off.
  for (QWidget* w : std::initializer_list<QWidget*>{width_label_, width_, height_label_, height_, pixels_, percent_,
                                                     keep_ratio_})
    w->setEnabled(on);
  (state_.pixels() ? pixels_ : percent_)->setChecked(true);
  keep_ratio_->setChecked(state_.keep_ratio());
  // the field being typed in keeps its text as typed
  if (typed_in != width_) width_->setValue(Q(state_.width_text()).toInt());
  if (typed_in != height_) height_->setValue(Q(state_.height_text()).toInt());
  result_size_->setText(Q(state_.ResultSizeText()));
  showing_ = false;
}

void CaptureDialog::RefreshButtons() {
  // The state decides from the number of selected rows whether OK is enabled.
  ok_->setEnabled(state_.OkEnabled(static_cast<int>(list_->selectedItems().size())));
}

void CaptureDialog::Browse() {
  FolderBrowser browser(this, Text(msg::kCaptureFolderTitle), Text(msg::kCaptureFolderPrompt), CommandIcon());
  browser.resize(420, 360);
  // Browsing starts in the state's folder when it exists, otherwise in the home folder.
  browser.SetFolder(QDir(Q(state_.folder())).exists() ? Q(state_.folder()) : QDir::homePath());
  if (browser.exec() != QDialog::Accepted) return;
  folder_->setText(browser.Folder());
  state_.SetFolderText(U(browser.Folder()));
  RefreshButtons();
}

// Returns true when the folder already exists. Otherwise it asks whether to create it, creates it
// together with any missing parents, and checks again. A refusal or a failure returns false with
// the field focused and selected. Errors go into the error_code, so the filesystem calls do not
// throw.
bool CaptureDialog::PrepareFolder() {
  const std::filesystem::path folder = PathFromText(state_.folder());
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  if (prompter_.Ask(msg::kCreateTargetFolderQuestion, {}, Buttons::OkCancel, MessageIcon::Information) == Answer::Ok) {
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder, error)) return true;
    prompter_.Ask(msg::kCreateTargetFolderFailed, {}, Buttons::Ok, MessageIcon::Information);
  }
  folder_->setFocus();
  folder_->selectAll();
  return false;
}

void CaptureDialog::Accept() {
  if (!PrepareFolder()) return;
  // CheckSize returns a refusal that carries a message id, the allowed low and high bounds, and
  // the field concerned; that field then takes the focus.
  if (const auto refusal = state_.CheckSize()) {
    prompter_.AskText(Q(FormatMessage(refusal->message_id, {refusal->low, refusal->high})), Buttons::Ok,
                      MessageIcon::Information);
    QSpinBox* field = refusal->field == CaptureDialogState::Field::kHeight ? height_ : width_;
    field->setFocus();
    field->selectAll();
    return;
  }
  // chosen_ is rebuilt on each successful Accept and keeps the list's row order.
  chosen_.clear();
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (list_->topLevelItem(row)->isSelected()) chosen_.push_back(state_.captures()[row]);
  }
  done(kCopy);
}

}  // namespace quill::app
