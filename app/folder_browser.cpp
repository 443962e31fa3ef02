/*
 * Builds a folder chooser from a list of places and a tree of a directories-only QFileSystemModel,
 * and keeps the chosen path in folder_. Clicking a place, picking a tree node and calling
 * SetFolder all end in RefreshSelection, which asks the virtual CanConfirm and StatusFor hooks for
 * the OK state and the status text. The place list is rebuilt each time a QSocketNotifier on
 * /proc/self/mounts fires; the destructor closes that descriptor.
 */
#include "app/folder_browser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QSocketNotifier>
#include <QTreeView>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include "app/qt_text.h"
#include "formats/friendly_path.h"
#include "shell/dialog_texts.h"
#include "shell/drive_list.h"

namespace quill::app {

namespace {
// Each place item keeps its full path under this role; its text is only a label.
constexpr int kPlacePathRole = Qt::UserRole;
}  // namespace

FolderBrowser::FolderBrowser(QWidget* parent, const QString& title, const QString& instruction, const QIcon& icon)
    : QDialog(parent) {
  setObjectName(QStringLiteral("folderBrowser"));
  setWindowTitle(title);
  setWindowIcon(icon);
  setSizeGripEnabled(true);
  resize(520, 520);

  auto* column = new QVBoxLayout(this);
  auto* prompt = new QLabel(instruction, this);
  column->addWidget(prompt);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("folderStatus"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(status_);

  auto* panes = new QHBoxLayout;
  places_ = new QListWidget(this);
  places_->setObjectName(QStringLiteral("folderPlaces"));
  places_->setMaximumWidth(170);
  panes->addWidget(places_);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // The model is rooted at / so that every place path has a node in it.
  model_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(this);
  tree_->setObjectName(QStringLiteral("folderTree"));
  tree_->setModel(model_);
  // Only the name column stays visible; the size, type and date columns are hidden.
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  panes->addWidget(tree_, 1);
  column->addLayout(panes, 1);

  auto* buttons_line = new QHBoxLayout;
  extras_ = new QHBoxLayout;
  buttons_line->addLayout(extras_);
  buttons_line->addStretch(1);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(Q(LoadDialogText(dlg::kOk)), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("ok"));
  buttons->addButton(Q(LoadDialogText(dlg::kCancel)), QDialogButtonBox::RejectRole);
  buttons_line->addWidget(buttons);
  column->addLayout(buttons_line);
  // CanConfirm is asked again when OK is pressed, not only when the selection changed, because the
  // folder on disk may have changed in between.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (CanConfirm(folder_)) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FolderSelected(); });
  connect(places_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString place = item->data(kPlacePathRole).toString();
    // A place opens with the place itself as the chosen folder.
    ShowPlace(place, place);
  });
  // Forwarding the click signal to itemActivated makes a single click on a place open it.
  connect(places_, &QListWidget::itemClicked, places_, &QListWidget::itemActivated);
  FillPlaces();
  WatchMounts();
}

FolderBrowser::~FolderBrowser() {
  // The notifier is deleted before its descriptor is closed.
  delete mounts_notifier_;
  if (mounts_fd_ >= 0) ::close(mounts_fd_);
}

// The mount table signals a change as an exceptional condition on its descriptor: a
// device plugged in or taken out while the browser is open shows in its places at once.
void FolderBrowser::WatchMounts() {
  mounts_fd_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  if (mounts_fd_ < 0) return;
  // The table is read to its end now, and again after each signal following a rewind. The contents
  // are thrown away; only the reading matters.
  char buffer[4096];
  while (::read(mounts_fd_, buffer, sizeof buffer) > 0) {
  }
  mounts_notifier_ = new QSocketNotifier(mounts_fd_, QSocketNotifier::Exception);
  connect(mounts_notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[4096];
    ::lseek(mounts_fd_, 0, SEEK_SET);
    while (::read(mounts_fd_, buffer, sizeof buffer) > 0) {
    }
    // The current row is put back by number when the rebuilt list is that long; otherwise no place
    // is selected.
    const int row = places_->currentRow();
    places_->clear();
    FillPlaces();
    if (row >= 0 && row < places_->count()) places_->setCurrentRow(row);
  });
}

// An empty or missing path is not a directory, so OK stays disabled for it.
bool FolderBrowser::CanConfirm(const QString& folder) const { return QFileInfo(folder).isDir(); }

QString FolderBrowser::StatusFor(const QString& folder) const { return Q(FriendlyPath(U(folder))); }

void FolderBrowser::RefreshSelection() {
  status_->setText(StatusFor(folder_));
  ok_->setEnabled(CanConfirm(folder_));
}

void FolderBrowser::FillPlaces() {
  auto add = [this](const QString& label, const QString& path, QStyle::StandardPixmap image) {
    // Passing places_ as the parent adds the item to the list.
    auto* item = new QListWidgetItem(style()->standardIcon(image), label, places_);
    item->setData(kPlacePathRole, path);
    item->setToolTip(path);
  };
  // Home comes first, then the drives in MachineDrives order; a removable drive gets the floppy
  // icon and any other drive the hard-disk icon.
  add(QDir::home().dirName(), QDir::homePath(), QStyle::SP_DirHomeIcon);
  for (const Drive& drive : MachineDrives()) {
    add(QString::fromStdString(drive.label), QString::fromStdString(drive.path),
        drive.removable ? QStyle::SP_DriveFDIcon : QStyle::SP_DriveHDIcon);
  }
}

void FolderBrowser::SetFolder(const QString& path) {
  // A path that is not a directory falls back to home. Otherwise it is made absolute and cleaned,
  // so /media/a/../b/ becomes /media/b.
  const QString folder = QFileInfo(path).isDir() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : QDir::homePath();
  // The tree opens at the place that holds the folder: the longest place path before it.
  QString place = QStringLiteral("/");
  for (int i = 0; i < places_->count(); ++i) {
    const QString candidate = places_->item(i)->data(kPlacePathRole).toString();
    // The slash test keeps /media/usb from holding /media/usb2. With places /home/user and
    // /media/usb, the folder /home/user/maps picks /home/user; when no place holds the folder, "/"
    // is used.
    const bool holds = folder == candidate || folder.startsWith(candidate.endsWith('/') ? candidate : candidate + '/');
    if (holds && candidate.size() > place.size()) place = candidate;
  }
  ShowPlace(place, folder);
}

void FolderBrowser::ShowPlace(const QString& place, const QString& folder) {
  // The tree's root is the place's parent directory, so the place itself shows as a node that can
  // be selected.
  tree_->setRootIndex(model_->index(QFileInfo(place).dir().absolutePath()));
  const QModelIndex index = model_->index(folder);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // The place row is marked only on an exact path match; otherwise the selected row is left as it
  // was.
  for (int i = 0; i < places_->count(); ++i) {
    if (places_->item(i)->data(kPlacePathRole).toString() == place) places_->setCurrentRow(i);
  }
  folder_ = folder;
  RefreshSelection();
}

void FolderBrowser::FolderSelected() {
  const QModelIndex index = tree_->currentIndex();
  // An invalid current index keeps the previous folder and status.
  if (!index.isValid()) return;
  folder_ = model_->filePath(index);
  RefreshSelection();
}

}  // namespace quill::app
