#pragma once
// Which program Google Earth's hand-off opens, decided once at start-up: the one
// QUILLMAP_EARTH_COMMAND names (set but empty: none), else the desktop's default
// program for KML files when it has one.
#include <QObject>
#include <QProcess>
#include <QString>

namespace quill::app {

class EarthLauncher : public QObject {
  Q_OBJECT

 public:
  explicit EarthLauncher(QObject* parent = nullptr);
  bool available() const { return available_; }
  // Opens `file` with the program; never through a shell. False when it could not start.
  bool Open(const QString& file) const;

 signals:
  // The desktop's answer came after start-up.
  void availabilityKnown();

 private:
  void AskDesktop();

  bool available_ = false;
  QString command_;  // empty: the desktop's opener
};

}  // namespace quill::app
