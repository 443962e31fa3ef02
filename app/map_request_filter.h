#pragma once
// What the map page may reach: its own scheme and the configured tile host, nothing
// else (no other site, no local file, no websocket).
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace quill::app {

// The scheme, host and port of the tile template; empty when the map has no tiles.
struct TileOrigin {
  QString scheme;
  QString host;
  int port = -1;
  bool empty() const { return host.isEmpty(); }
};
// From a tile URL template such as "http://127.0.0.1:8080/{z}/{x}/{y}.png"; empty for
// anything but http or https with a host.
TileOrigin TileOriginOf(const QString& tile_template);

bool MapRequestAllowed(const QUrl& url, const TileOrigin& tiles);

class MapRequestFilter : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  explicit MapRequestFilter(QObject* parent = nullptr) : QWebEngineUrlRequestInterceptor(parent) {}
  void SetTileOrigin(const TileOrigin& tiles) { tiles_ = tiles; }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  TileOrigin tiles_;
};

}  // namespace quill::app
