#pragma once
// The folder browser of "Abrir Favoritos": OK only where the folder holds the device's
// favourites file, and the choice of home and recent destinations beside the buttons.
#include "app/folder_browser.h"

class QCheckBox;

namespace quill::app {

class FavouritesBrowser : public FolderBrowser {
  Q_OBJECT

 public:
  FavouritesBrowser(QWidget* parent, const QString& folder, bool include_home);

  bool IncludeHome() const;
  QCheckBox* include_home_box() const { return include_home_; }

 protected:
  bool CanConfirm(const QString& folder) const override;
  QString StatusFor(const QString& folder) const override;

 private:
  QCheckBox* include_home_ = nullptr;
};

}  // namespace quill::app
