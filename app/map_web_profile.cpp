/*
 * Creates the map profile once, in a function-local static, so every window's page shares one
 * scheme handler and one request filter. Both are children of the profile, which belongs to the
 * application object.
 */
#include "app/map_web_profile.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include "app/map_request_filter.h"
#include "app/map_url_scheme.h"
#include "app/qt_text.h"
#include "core/string_ids.h"

namespace quill::app {

MapWebProfile& SharedMapWebProfile() {
  static MapWebProfile shared = [] {
    auto* profile = new QWebEngineProfile(QStringLiteral("map"), qApp);
    // The stored state and the cache go in "map" folders below the application's data and cache
    // locations.
    profile->setPersistentStoragePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                      QStringLiteral("/map"));
    profile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map"));
    // Tile servers ask for an honest agent name.
    profile->setHttpUserAgent(Text(msg::kProductName));
    auto* scheme = new MapSchemeHandler(profile);
    profile->installUrlSchemeHandler(kMapScheme, scheme);
    auto* filter = new MapRequestFilter(profile);
    profile->setUrlRequestInterceptor(filter);
    return MapWebProfile{profile, scheme, filter};
  }();
  return shared;
}

}  // namespace quill::app
