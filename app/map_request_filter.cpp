/*
 * Turns the tile template into the one origin the map page may fetch from, besides its own scheme
 * and the blank page. Every request of the profile is checked against that origin.
 */
#include "app/map_request_filter.h"

#include <QWebEngineUrlRequestInfo>

#include "app/map_url_scheme.h"

namespace quill::app {

namespace {

int PortOrDefault(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

}  // namespace

TileOrigin TileOriginOf(const QString& tile_template) {
  const QUrl url(tile_template, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    return {};
  }
  return TileOrigin{scheme, url.host().toLower(), PortOrDefault(url)};
}

bool MapRequestAllowed(const QUrl& url, const TileOrigin& tiles) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String(kMapScheme)) return true;
  // Closing the panel loads the blank page.
  if (scheme == QLatin1String("about")) return url.path() == QLatin1String("blank");
  // With no tile origin only the two cases above pass; the scheme must match exactly, so http
  // tiles do not admit https from the same host.
  if (tiles.empty() || scheme != tiles.scheme) return false;
  // Credentials in a tile address would be sent to whoever answers it.
  if (!url.userInfo().isEmpty()) return false;
  // Both hosts are lowercased, so case in the page's URLs does not matter.
  return url.host().toLower() == tiles.host && PortOrDefault(url) == tiles.port;
}

void MapRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!MapRequestAllowed(info.requestUrl(), tiles_)) info.block(true);
}

}  // namespace quill::app
