/*
 * Shows the device's POI sets in a list built from an OpenDeviceDialogState, which owns the rows,
 * their sort order and which buttons apply; the dialog only draws that state and passes clicks
 * back to it. Construction can fetch each set's picture over the device link, then fills the list,
 * restores the saved window size and wires the buttons. The buttons and the double-click end in
 * Finish, which records an OpenDeviceChoice and accepts. done resets the choice for any result but
 * Accepted, and it saves the current size on every close.
 */
#include "app/open_device_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/device_bitmap_image.h"
#include "app/qt_text.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/string_ids.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"

namespace quill::app {
namespace {

constexpr int kIconSide = 22;

// Dialog strings come from the dialog text table by id and are converted to QString.
QString DialogText(int id) { return Q(LoadDialogText(id)); }

// The picture of a set as the device stores it, mended, at the list's icon size.
QIcon IconFromBitmapFile(const std::filesystem::path& file) {
  // A null image yields an empty icon, which LoadIcons takes as no picture; a picture of any other
  // size is scaled to the list's 22 by 22.
  QImage image = LoadDeviceBitmap(file);
  if (image.isNull()) return {};
  if (image.size() != QSize(kIconSide, kIconSide)) image = image.scaled(kIconSide, kIconSide);
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

OpenDeviceDialog::OpenDeviceDialog(QWidget* owner, const DeviceListing& listing, DeviceLink* link,
                                   const DeviceScratch* scratch, QString settings_file)
    : QDialog(owner),
      state_(listing, LoadText(msg::kFavouritesTitle)),
      settings_file_(std::move(settings_file)),
      default_icon_(QStringLiteral(":/toolbar/status3004.png")),
      favourites_icon_(QStringLiteral(":/toolbar/status3005.png")) {
  setObjectName(QStringLiteral("openDeviceDialog"));
  setWindowTitle(DialogText(dlg::kOpenDeviceTitle));
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kOpenDevice))));
  setMinimumSize(kOpenDeviceMinWidth, kOpenDeviceMinHeight);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("deviceFiles"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setIconSize(QSize(kIconSide, kIconSide));
  QStringList titles;
  for (int c = 0; c < kOpenDeviceColumnCount; ++c) titles << Text(msg::kDeviceColumnName + c);
  list_->setHeaderLabels(titles);
  // Header clicks and the sort arrow are offered only when the state says the header sorts.
  list_->header()->setSectionsClickable(state_.header_sorts());
  list_->header()->setSortIndicatorShown(state_.header_sorts());

  delete_ = new QPushButton(DialogText(dlg::kOpenDeviceDelete), this);
  delete_->setObjectName(QStringLiteral("delete"));
  refresh_ = new QPushButton(DialogText(dlg::kOpenDeviceRefresh), this);
  refresh_->setObjectName(QStringLiteral("refresh"));
  accept_ = new QPushButton(DialogText(dlg::kOk), this);
  accept_->setObjectName(QStringLiteral("ok"));
  accept_->setDefault(true);
  cancel_ = new QPushButton(DialogText(dlg::kCancel), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(delete_);
  buttons->addWidget(refresh_);
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  // Pictures are fetched only with a link and a usable scratch folder; otherwise each row keeps
  // the default or favourites icon.
  if (link && scratch && scratch->ok()) LoadIcons(*link, *scratch);
  Fill();
  // The first four columns fit their contents; every later column takes column 3's fitted width.
  for (int c = 0; c < 4; ++c) list_->resizeColumnToContents(c);
  for (int c = 4; c < kOpenDeviceColumnCount; ++c) list_->setColumnWidth(c, list_->columnWidth(3));
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  RefreshButtons();

  Profile profile;
  profile.Load(settings_file_.toStdString());
  const DialogSize size = ReadOpenDeviceSize(profile);
  // The saved size is clamped to the available area of the owner's screen, or of the primary
  // screen when there is no owner; e.g. a saved width of 1200 on a 1024-wide area opens 1024 wide.
  const QRect area = owner ? owner->screen()->availableGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
  resize(std::min(size.width, area.width()), std::min(size.height, area.height()));

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &OpenDeviceDialog::RefreshButtons);
  // A double-click opens only when OK would be enabled for the selected row.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (state_.AcceptEnabled(SelectedRow())) Finish(OpenDeviceChoice::Action::kOpen);
  });
  connect(list_->header(), &QHeaderView::sectionClicked, this, &OpenDeviceDialog::HeaderClicked);
  connect(accept_, &QPushButton::clicked, this, [this] { Finish(OpenDeviceChoice::Action::kOpen); });
  connect(delete_, &QPushButton::clicked, this, &OpenDeviceDialog::AskDelete);
  connect(refresh_, &QPushButton::clicked, this, [this] { Finish(OpenDeviceChoice::Action::kRefresh); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// All pictures pass through one scratch file, one row at a time. A download that returns 0 is read
// as a bitmap, and the file is removed after every attempt with errors ignored. Rows left without
// a picture are reported to the state through DropIcon; the others are cached in icons_ by set
// name for Fill.
void OpenDeviceDialog::LoadIcons(DeviceLink& link, const DeviceScratch& scratch) {
  const std::filesystem::path file = scratch.File("icon.bmp");
  for (int row = 0; row < static_cast<int>(state_.rows().size()); ++row) {
    if (!state_.IconWanted(row)) continue;
    const std::u16string& name = state_.rows()[row].name;
    QIcon icon;
    if (link.Download(name, DeviceMode::kPoiFiles, 0, false, file, DownloadTarget::kScratchFile) == 0) {
      icon = IconFromBitmapFile(file);
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (icon.isNull()) {
      state_.DropIcon(row);
    } else {
      icons_.insert(Q(name), icon);
    }
  }
}

void OpenDeviceDialog::Fill() {
  // The selection is remembered by set name rather than index because a header click reorders the
  // rows before this runs; with duplicate names the first match is reselected.
  const int selected = SelectedRow();
  const std::u16string selected_name = selected >= 0 ? state_.rows()[selected].name : std::u16string();
  // Updates stay off while the list is cleared and refilled, so the view repaints once.
  list_->setUpdatesEnabled(false);
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(state_.rows().size()));
  QTreeWidgetItem* keep = nullptr;
  for (int row = 0; row < static_cast<int>(state_.rows().size()); ++row) {
    const OpenDeviceRow& r = state_.rows()[row];
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < kOpenDeviceColumnCount; ++c) item->setText(c, Q(state_.CellText(row, c)));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 3; c < kOpenDeviceColumnCount; ++c) item->setTextAlignment(c, Qt::AlignCenter);
    // Favourites show their own icon; other rows show their fetched picture or, failing that, the
    // default icon.
    item->setIcon(0, r.favourites ? favourites_icon_ : icons_.value(Q(r.name), default_icon_));
    items.append(item);
    if (!keep && !selected_name.empty() && r.name == selected_name) keep = item;
  }
  list_->addTopLevelItems(items);
  if (keep) list_->setCurrentItem(keep);
  list_->setUpdatesEnabled(true);
  if (state_.header_sorts()) {
    list_->header()->setSortIndicator(state_.sort_column(),
                                      state_.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
}

int OpenDeviceDialog::SelectedRow() const {
  QTreeWidgetItem* item = list_->currentItem();
  // A current item that is not selected counts as no selection (-1). Fill adds items in the
  // state's row order, so the top-level index is the state's row index.
  if (!item || !item->isSelected()) return -1;
  return list_->indexOfTopLevelItem(item);
}

void OpenDeviceDialog::RefreshButtons() {
  const int row = SelectedRow();
  accept_->setEnabled(state_.AcceptEnabled(row));
  delete_->setEnabled(state_.DeleteEnabled(row));
}

void OpenDeviceDialog::HeaderClicked(int column) {
  state_.ClickHeader(column);
  Fill();
  RefreshButtons();
}

void OpenDeviceDialog::AskDelete() {
  const int row = SelectedRow();
  if (!state_.DeleteEnabled(row)) return;
  QMessageBox box(QMessageBox::Question, Text(msg::kProductName), Q(state_.DeleteQuestion(row)),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("deleteQuestion"));
  box.setTextFormat(Qt::PlainText);
  // If the dialog closed while the question was open, the delete is dropped.
  if (box.exec() == QMessageBox::Ok && isVisible()) {
    Finish(OpenDeviceChoice::Action::kDelete);
    return;
  }
  list_->setFocus();
}

// Open and delete need a selected row; without one the action is recorded but the dialog stays
// open. Refresh accepts with or without a row and carries the selected name when there is one.
void OpenDeviceDialog::Finish(OpenDeviceChoice::Action action) {
  const int row = SelectedRow();
  choice_.action = action;
  if (row >= 0) choice_.name = state_.rows()[row].name;
  if (action != OpenDeviceChoice::Action::kRefresh && row < 0) return;
  accept();
}

void OpenDeviceDialog::done(int result) {
  // Any close but Accepted resets the choice, so Choice() then reports the default.
  if (result != QDialog::Accepted) choice_ = {};
  const QSize size = this->size();
  EditProfileFile(settings_file_.toStdString(),
                  [size](Profile& p) { WriteOpenDeviceSize(p, DialogSize{size.width(), size.height()}); });
  QDialog::done(result);
}

}  // namespace quill::app
