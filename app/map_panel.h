#pragma once
// The map panel: the pane right of the table that holds the web view of the map
// page. The view is made on the first load and kept, shown or hidden, for the run.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class QWebEngineView;

namespace quill::app {

class MapPanel : public QWidget {
  Q_OBJECT

 public:
  explicit MapPanel(QWidget* parent = nullptr);

  void Load(const QUrl& url);
  // Loads the blank page; the view stays for the next load.
  void Blank();
  bool HasView() const { return view_ != nullptr; }
  // Runs a script in the page; `done` gets its result (an invalid QVariant when the
  // page has none or the script failed). Nothing runs before a page was loaded.
  void RunScript(const QString& script, std::function<void(const QVariant&)> done = {});
  // Whether the keyboard focus is inside the panel.
  bool HasFocusInside() const;
  QWebEngineView* view() const { return view_; }

 signals:
  // A link or button under the pointer in the page; empty when it left.
  void hoverText(const QString& text);
  void loadFinished(bool ok);
  // The page's process ended (out of memory with too many markers, a crash).
  void pageDied();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void EnsureView();

  QWebEngineView* view_ = nullptr;
};

}  // namespace quill::app
