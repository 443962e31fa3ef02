#include "app/map_key_guard.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/map_panel.h"
#include "app/qt_text.h"
#include "shell/command_table.h"

namespace quill::app {

QList<QKeySequence> TableOnlyKeys() {
  QList<QKeySequence> keys;
  for (const Accelerator& a : Accelerators()) {
    if (a.main_table_only) keys << QKeySequence::fromString(Q(a.keys), QKeySequence::PortableText);
  }
  return keys;
}

MapKeyGuard::MapKeyGuard(MapPanel* panel) : QObject(panel), panel_(panel), keys_(TableOnlyKeys()) {
  qApp->installEventFilter(this);
}

MapKeyGuard::~MapKeyGuard() { qApp->removeEventFilter(this); }

bool MapKeyGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !panel_->isVisible() || !panel_->HasFocusInside()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad's Insert and Delete count as the main keys.
  const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
  // Accepting the override hands the key to the page instead of the shortcut.
  if (keys_.contains(pressed)) event->accept();
  return false;
}

}  // namespace quill::app
