#pragma once
// Rows dragged between windows: out of this one as a system drag whose data is built
// only when a target asks for it, and into it from another window or the route editor.
#include <QMimeData>
#include <QObject>
#include <functional>
#include <vector>

#include "core/document.h"
#include "shell/handover_receiver.h"

namespace quill::app {

class PoiTableView;

// Our rows (five texts each), and the route editor's (name and position).
inline constexpr char kRowsMimeType[] = "application/x-quillmap-rows";
inline constexpr char kRouteEditorRowsMimeType[] = "application/x-trailquill-rows";

// The dragged rows as the target asks for them, in the layout of the type it takes.
class HandoverMimeData : public QMimeData {
  Q_OBJECT

 public:
  HandoverMimeData(const Document& doc, std::vector<int> rows) : doc_(doc), rows_(std::move(rows)) {}
  QStringList formats() const override;
  bool hasFormat(const QString& mime_type) const override;

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

 private:
  const Document& doc_;
  std::vector<int> rows_;
};

class HandoverDrag : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    Document* doc = nullptr;
    PoiTableView* view = nullptr;
    HandoverIntake intake;
    // Deletes the selected rows with the table's own (undoable) delete command.
    std::function<void()> delete_selected;
    // The window brings itself up to date after rows arrived.
    std::function<void()> after_arrival;
  };

  HandoverDrag(Hooks hooks, QObject* parent);

  // The selected rows' data, for a drag about to start (plain POI documents only).
  HandoverMimeData* MakeMimeData() const;
  // Runs the system drag of the selected rows.
  void Start();
  // After the drag: a move deletes the rows only when the target took them.
  void Finish(Qt::DropAction action);
  // Whether a drop of this data would be taken now.
  bool Accepts(const QMimeData* data) const;
  // Inserts dropped rows before `position`; false when they were refused.
  bool Drop(int position, const QMimeData* data);

 private:
  Hooks hooks_;
};

}  // namespace quill::app
