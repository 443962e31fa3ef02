#pragma once
// Keys that belong to the table alone (Delete, the clipboard keys, the context-menu
// key) stay with the map page while the keyboard focus is inside the panel: Delete
// in the page's search box must not delete rows.
#include <QKeySequence>
#include <QList>
#include <QObject>

namespace quill::app {

class MapPanel;

// The table-only keys of the accelerator table.
QList<QKeySequence> TableOnlyKeys();

class MapKeyGuard : public QObject {
  Q_OBJECT

 public:
  // Watches every key the application is about to treat as a shortcut.
  explicit MapKeyGuard(MapPanel* panel);
  ~MapKeyGuard() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MapPanel* panel_;
  QList<QKeySequence> keys_;
};

}  // namespace quill::app
