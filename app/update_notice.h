#pragma once
// The update notice: at start-up, at most once a week, a worker asks the update server
// for its version file; a newer version shows a balloon from a tray icon or, where the
// desktop has no tray, a notice in the status bar, for 10 seconds. A click opens the
// download page. Only the main thread writes Last Notify.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class QPushButton;
class QStatusBar;
class QSystemTrayIcon;

namespace quill::app {

class UpdateNotice : public QObject {
  Q_OBJECT

 public:
  // `open_page` runs when the notice is clicked.
  UpdateNotice(QString settings_path, QStatusBar* status_bar, QIcon icon, std::function<void()> open_page,
               QObject* parent = nullptr);
  // Stops a check still waiting for the server (within one poll) before going.
  ~UpdateNotice() override;

  // Starts the check when a week has passed since the last notice and an update
  // server is configured; false when no check was started.
  bool Start();
  // Whether the worker has ended (for tests).
  bool Finished() const { return finished_; }

  QPushButton* status_notice() const { return status_notice_; }
  QSystemTrayIcon* tray_icon() const { return tray_; }

 private:
  void ShowNotice(const QString& version_text);
  void ShowInStatusBar(const QString& title, const QString& text);
  void Clicked();
  void Remove();

  QString settings_path_;
  QPointer<QStatusBar> status_bar_;
  QIcon icon_;
  std::function<void()> open_page_;
  std::thread worker_;
  std::atomic<bool> abandon_{false};
  std::atomic<bool> finished_{false};
  std::uint32_t started_at_ = 0;
  QSystemTrayIcon* tray_ = nullptr;
  QPushButton* status_notice_ = nullptr;
};

}  // namespace quill::app
