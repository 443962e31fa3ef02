#pragma once
// A folder browser with the places of this machine beside the folder tree: the home
// folder and every drive, removable media first. Commands that need a folder (folder
// conversion, device folders, favourites) customise it with a title, an instruction
// and controls of their own on the buttons' line.
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSocketNotifier;
class QTreeView;

namespace quill::app {

class FolderBrowser : public QDialog {
  Q_OBJECT

 public:
  FolderBrowser(QWidget* parent, const QString& title, const QString& instruction, const QIcon& icon);
  ~FolderBrowser() override;

  // Opens the tree at `path` (the home folder when it does not exist).
  void SetFolder(const QString& path);
  QString Folder() const { return folder_; }
  // The left part of the buttons' line.
  QHBoxLayout* ExtraControls() const { return extras_; }
  QListWidget* places() const { return places_; }
  QPushButton* ok_button() const { return ok_; }

 protected:
  // Whether OK may take `folder`; a browser that needs a file inside says so here.
  virtual bool CanConfirm(const QString& folder) const;
  // The status line for `folder`.
  virtual QString StatusFor(const QString& folder) const;
  // Status line and OK follow the folder again (after a control of the caller changed).
  void RefreshSelection();

 private:
  void FillPlaces();
  void WatchMounts();
  void ShowPlace(const QString& place, const QString& folder);
  void FolderSelected();

  QLabel* status_ = nullptr;
  QListWidget* places_ = nullptr;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QHBoxLayout* extras_ = nullptr;
  QPushButton* ok_ = nullptr;
  QSocketNotifier* mounts_notifier_ = nullptr;
  int mounts_fd_ = -1;
  QString folder_;
};

}  // namespace quill::app
