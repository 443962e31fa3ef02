/*
 * Holds the map's web view in a widget that draws its own left and top border. The view and its
 * page are built by the first Load and then reused. The page's hover text and load results are
 * forwarded as the panel's signals, and so are ends of the page process other than normal ones.
 * Blank and RunScript do nothing before that first Load.
 */
#include "app/map_panel.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/map_web_profile.h"

namespace quill::app {

MapPanel::MapPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  // Room for the border lines along the left and top edges.
  layout->setContentsMargins(1, 1, 0, 0);
  layout->setSpacing(0);
}

void MapPanel::EnsureView() {
  if (view_) return;
  view_ = new QWebEngineView(this);
  // The page uses the shared map profile, so the map's scheme handler and request filter apply to
  // it; parented to the view, it goes with the view.
  auto* page = new QWebEnginePage(SharedMapWebProfile().profile, view_);
  view_->setPage(page);
  connect(page, &QWebEnginePage::linkHovered, this, &MapPanel::hoverText);
  connect(page, &QWebEnginePage::loadFinished, this, &MapPanel::loadFinished);
  connect(page, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            // A normal end of the page process is not reported as a death.
            if (status != QWebEnginePage::NormalTerminationStatus) emit pageDied();
          });
  layout()->addWidget(view_);
}

void MapPanel::Load(const QUrl& url) {
  EnsureView();
  view_->load(url);
}

void MapPanel::Blank() {
  // With no view yet there is nothing to blank.
  if (view_) view_->load(QUrl(QStringLiteral("about:blank")));
}

void MapPanel::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
  if (!view_) return;
  if (done) {
    view_->page()->runJavaScript(script, done);
  } else {
    view_->page()->runJavaScript(script);
  }
}

bool MapPanel::HasFocusInside() const {
  // The window's own focus widget: the one its keys go to, even while it is inactive.
  const QWidget* focus = window()->focusWidget();
  // The panel itself or any widget below it counts; a window with no focus widget gives false.
  return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void MapPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Both lines fall in the one-pixel margins the layout leaves free, so the view never covers
  // them.
  painter.setPen(QColor(113, 111, 100));
  painter.drawLine(0, 0, 0, height() - 1);
  painter.drawLine(0, 0, width() - 1, 0);
}

}  // namespace quill::app
