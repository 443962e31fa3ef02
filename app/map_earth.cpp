/*
 * Decides whether a KML file can be handed to an outside viewer and starts that viewer. The
 * environment variable QUILLMAP_EARTH_COMMAND names the program directly, and when it is set but
 * empty the command is unavailable. Otherwise xdg-mime is asked in the background for the default
 * KML handler, and availabilityKnown is emitted only when a handler is found. Open starts the
 * program detached, with the file as its only argument.
 */
#include "app/map_earth.h"

#include <QStandardPaths>

namespace quill::app {

namespace {

constexpr char kEarthCommandVariable[] = "QUILLMAP_EARTH_COMMAND";
constexpr char kKmlType[] = "application/vnd.google-earth.kml+xml";

}  // namespace

EarthLauncher::EarthLauncher(QObject* parent) : QObject(parent) {
  if (qEnvironmentVariableIsSet(kEarthCommandVariable)) {
    command_ = qEnvironmentVariable(kEarthCommandVariable);
    available_ = !command_.isEmpty();
    return;
  }
  AskDesktop();
}

void EarthLauncher::AskDesktop() {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return;
  // Asked in the background: the answer may take a moment and start-up does not wait.
  auto* process = new QProcess(this);
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
    const QByteArray answer = process->readAllStandardOutput().trimmed();
    process->deleteLater();
    available_ = status == QProcess::NormalExit && code == 0 && answer.endsWith(".desktop");
    if (available_) emit availabilityKnown();
  });
  connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
  process->start(query, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kKmlType)});
}

bool EarthLauncher::Open(const QString& file) const {
  if (!available_) return false;
  // Without a command from the environment, xdg-open opens the file with the handler found
  // earlier.
  const QString program = command_.isEmpty() ? QStringLiteral("xdg-open") : command_;
  return QProcess::startDetached(program, {file});
}

}  // namespace quill::app
