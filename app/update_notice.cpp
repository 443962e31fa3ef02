/*
 * Runs one update check off the main thread and shows its result on it. Start reads the settings
 * and, when a check is due and an endpoint resolves, starts a worker whose HTTP client polls
 * abandon_. A version text it finds is posted as a queued call to ShowNotice, which runs in this
 * object's thread. ShowNotice puts up a tray balloon or a status-bar button, each taken down by
 * Remove after kNoticeMs or on a click, and records the start time as Last Notify. The destructor
 * joins the worker before any member it uses goes away.
 */
#include "app/update_notice.h"

#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <chrono>

#include "app/qt_text.h"
#include "core/endpoints.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "net/curl_http_client.h"
#include "online/update_check.h"
#include "online/update_version.h"

namespace quill::app {
namespace {

// Both how long the balloon asks to stay and when the timer takes the notice down.
constexpr int kNoticeMs = 10000;

}  // namespace

UpdateNotice::UpdateNotice(QString settings_path, QStatusBar* status_bar, QIcon icon, std::function<void()> open_page,
                           QObject* parent)
    : QObject(parent),
      settings_path_(std::move(settings_path)),
      status_bar_(status_bar),
      icon_(std::move(icon)),
      open_page_(std::move(open_page)) {}

UpdateNotice::~UpdateNotice() {
  // Set before joining, so the HTTP client's abandon callback cuts a pending request short.
  abandon_ = true;
  if (worker_.joinable()) worker_.join();
  Remove();
}

bool UpdateNotice::Start() {
  Profile settings;
  settings.Load(PathFromText(U(settings_path_)));
  // Taken now but written only when a notice is shown, so a check that finds nothing leaves the
  // next start due again.
  started_at_ = NotifyClockSeconds(std::chrono::system_clock::now());
  if (!UpdateCheckDue(started_at_, ReadLastNotify(settings))) return false;
  const auto base = ResolveEndpoint(Endpoint::Update, settings);
  if (!base) return false;
  // The destructor joins this thread, so `this` stays valid inside it; url and own are captured by
  // value.
  worker_ = std::thread([this, url = *base, own = ProductVersionText()] {
    CurlHttpClient http([this] { return abandon_.load(); }, UpdateCheckTimeouts());
    if (auto text = CheckForUpdate(http, url, own)) {
      const QString shown = Q(*text);
      QMetaObject::invokeMethod(
          this, [this, shown] { ShowNotice(shown); }, Qt::QueuedConnection);
    }
    finished_ = true;
  });
  return true;
}

void UpdateNotice::ShowNotice(const QString& version_text) {
  const QString title = Text(msg::kNewVersionTitle);
  const QString text = Q(UpdateNoticeText(U(version_text)));
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = new QSystemTrayIcon(icon_, this);
    connect(tray_, &QSystemTrayIcon::messageClicked, this, &UpdateNotice::Clicked);
    tray_->show();
    tray_->showMessage(title, text, QSystemTrayIcon::Information, kNoticeMs);
    QTimer::singleShot(kNoticeMs, this, &UpdateNotice::Remove);
  } else {
    ShowInStatusBar(title, text);
  }
  // This main-thread path is the only one that writes the profile.
  EditProfileFile(PathFromText(U(settings_path_)), [this](Profile& p) { WriteLastNotify(p, started_at_); });
}

void UpdateNotice::ShowInStatusBar(const QString& title, const QString& text) {
  if (!status_bar_) return;
  QString line = title + QStringLiteral(": ") + text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  status_notice_ = new QPushButton(icon_, line.simplified(), status_bar_);
  status_notice_->setObjectName(QStringLiteral("updateNotice"));
  status_notice_->setFlat(true);
  status_notice_->setCursor(Qt::PointingHandCursor);
  status_notice_->setToolTip(text);
  connect(status_notice_, &QPushButton::clicked, this, &UpdateNotice::Clicked);
  status_bar_->addPermanentWidget(status_notice_);
  QTimer::singleShot(kNoticeMs, this, &UpdateNotice::Remove);
}

void UpdateNotice::Clicked() {
  Remove();
  if (open_page_) open_page_();
}

// deleteLater is used since Remove may run from the clicked signal of the very button it removes;
// calling it again does nothing, as the pointers are cleared.
void UpdateNotice::Remove() {
  if (tray_) {
    tray_->hide();
    tray_->deleteLater();
    tray_ = nullptr;
  }
  if (status_notice_) {
    if (status_bar_) status_bar_->removeWidget(status_notice_);
    status_notice_->deleteLater();
    status_notice_ = nullptr;
  }
}

}  // namespace quill::app
