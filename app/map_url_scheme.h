#pragma once
// The map page and its files are served through a URL scheme of the program's own,
// never as file:// pages: such a page could read any local file and, with tiles
// allowed from the network, send it out. Each window's page has a host of its own
// (qlmap://w1/page.html); the map library's files are shared by every page.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace quill::app {

inline constexpr char kMapScheme[] = "qlmap";

// Must run before the application object exists.
void RegisterMapUrlScheme();

class MapSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  explicit MapSchemeHandler(QObject* parent = nullptr) : QWebEngineUrlSchemeHandler(parent) {}

  // Files below `folder` are served as qlmap://HOST/leaflet/NAME for every host with a
  // page; nothing outside it is.
  void SetLibraryFolder(const QString& folder) { library_folder_ = folder; }
  // The page file `path` is served as qlmap://HOST/page.html; an empty path withdraws it.
  void SetPageFile(const QString& host, const QString& path);
  static QString PageUrlPath() { return QStringLiteral("/page.html"); }
  static QString LibraryUrlPath() { return QStringLiteral("/leaflet/"); }

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  // The file a request names, or empty when it names none that may be served.
  QString FileFor(const QString& host, const QString& url_path) const;

  QString library_folder_;
  QHash<QString, QString> pages_;
};

// The content type of a served file from its name; empty for a kind never served.
QByteArray MapFileContentType(const QString& file_name);

}  // namespace quill::app
