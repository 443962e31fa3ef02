#pragma once
// Tells when a file system is mounted or unmounted, so drive lists can follow media
// that come and go. The kernel flags the mount table as changed through poll().
#include <QObject>

class QSocketNotifier;

namespace quill::app {

class MountWatcher : public QObject {
  Q_OBJECT

 public:
  explicit MountWatcher(QObject* parent = nullptr);
  ~MountWatcher() override;

 signals:
  void mountsChanged();

 private:
  void Changed();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quill::app
