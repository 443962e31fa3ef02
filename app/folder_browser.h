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
class QTreeView;

namespace quill::app {

class FolderBrowser : public QDialog {
  Q_OBJECT

 public:
  FolderBrowser(QWidget* parent, const QString& title, const QString& instruction, const QIcon& icon);

  // Opens the tree at `path` (the home folder when it does not exist).
  void SetFolder(const QString& path);
  QString Folder() const { return folder_; }
  // The left part of the buttons' line.
  QHBoxLayout* ExtraControls() const { return extras_; }
  QListWidget* places() const { return places_; }

 private:
  void FillPlaces();
  void ShowPlace(const QString& place, const QString& folder);
  void FolderSelected();

  QLabel* status_ = nullptr;
  QListWidget* places_ = nullptr;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QHBoxLayout* extras_ = nullptr;
  QString folder_;
};

}  // namespace quill::app
