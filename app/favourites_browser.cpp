/*
 * Turns FolderBrowser into a favourites chooser. It adds the include-home check box to the
 * buttons' line and overrides both hooks: OK is enabled only for a folder where FindMapSettings
 * finds a file, and the status line shows that file's friendly path.
 */
#include "app/favourites_browser.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>

#include "app/qt_text.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "device/favourite_folder.h"
#include "formats/friendly_path.h"
#include "shell/command_table.h"

namespace quill::app {

FavouritesBrowser::FavouritesBrowser(QWidget* parent, const QString& folder, bool include_home)
    : FolderBrowser(parent, Text(msg::kOpenFavouritesTitle), Text(msg::kFavouritesFolderPrompt),
                    QIcon(QStringLiteral(":/toolbar/%1.png").arg(ButtonImageOf(cmd::kOpenFavourites)))) {
  setObjectName(QStringLiteral("favouritesBrowser"));
  include_home_ = new QCheckBox(Text(msg::kIncludeHomeAndRecent), this);
  include_home_->setObjectName(QStringLiteral("includeHome"));
  include_home_->setChecked(include_home);
  ExtraControls()->addWidget(include_home_);
  // SetFolder comes last, after the check box exists. Its RefreshSelection already runs this
  // class's CanConfirm and StatusFor, because the object is a FavouritesBrowser by this point.
  SetFolder(folder);
}

bool FavouritesBrowser::IncludeHome() const { return include_home_->isChecked(); }

bool FavouritesBrowser::CanConfirm(const QString& folder) const {
  return !folder.isEmpty() && FindMapSettings(PathFromText(U(folder))).has_value();
}

QString FavouritesBrowser::StatusFor(const QString& folder) const {
  return Q(FriendlyPath(MapSettingsPathText(U(folder))));
}

}  // namespace quill::app
