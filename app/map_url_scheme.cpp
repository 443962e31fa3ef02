#include "app/map_url_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace quill::app {

namespace {

// Files larger than this are no page resource; refusing them keeps a stray link from
// reading a huge file into memory.
constexpr qint64 kMaxServedFile = 512LL * 1024 * 1024;

bool Inside(const QString& folder, const QString& path) {
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QString file = QFileInfo(path).canonicalFilePath();
  return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

}  // namespace

void RegisterMapUrlScheme() {
  QWebEngineUrlScheme scheme(kMapScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // No flags: as a secure scheme the page would have plain-http tiles blocked as mixed
  // content, and without LocalAccessAllowed local files stay out of its reach.
  QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray MapFileContentType(const QString& file_name) {
  static const QHash<QString, QByteArray> kTypes = {
      {QStringLiteral("html"), "text/html"},      {QStringLiteral("htm"), "text/html"},
      {QStringLiteral("js"), "text/javascript"},  {QStringLiteral("css"), "text/css"},
      {QStringLiteral("png"), "image/png"},       {QStringLiteral("gif"), "image/gif"},
      {QStringLiteral("svg"), "image/svg+xml"},   {QStringLiteral("jpg"), "image/jpeg"},
  };
  return kTypes.value(QFileInfo(file_name).suffix().toLower());
}

void MapSchemeHandler::SetPageFile(const QString& host, const QString& path) {
  if (path.isEmpty()) {
    pages_.remove(host.toLower());
  } else {
    pages_.insert(host.toLower(), path);
  }
}

QString MapSchemeHandler::FileFor(const QString& host, const QString& url_path) const {
  if (!pages_.contains(host.toLower())) return {};
  if (url_path == PageUrlPath()) return pages_.value(host.toLower());
  const QString prefix = LibraryUrlPath();
  if (library_folder_.isEmpty() || !url_path.startsWith(prefix)) return {};
  // The cleaned path may not climb out of the folder, by ".." or by a link.
  const QString relative = QDir::cleanPath(url_path.mid(prefix.size()));
  if (relative.isEmpty() || relative.startsWith(QLatin1String(".."))) return {};
  const QString file = QDir(library_folder_).filePath(relative);
  return Inside(library_folder_, file) ? file : QString();
}

void MapSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QUrl url = job->requestUrl();
  const QString path = FileFor(url.host(), url.path());
  const QByteArray type = MapFileContentType(path);
  QFile file(path);
  if (path.isEmpty() || type.isEmpty() || !QFileInfo(path).isFile() || file.size() > kMaxServedFile ||
      !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(file.readAll());
  buffer->open(QIODevice::ReadOnly);
  job->reply(type, buffer);
}

}  // namespace quill::app
