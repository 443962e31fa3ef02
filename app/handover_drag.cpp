/*
 * Implements row dragging for HandoverDrag. Start wraps the selected rows in a HandoverMimeData
 * and runs the system drag while the busy counter is raised, and Finish deletes the rows after a
 * move. Accepts and Drop take incoming data in either row layout and pass it to
 * ReceiveHandoverRows through the intake. HandoverMimeData holds a reference to the document and
 * its own list of row indices, and encodes rows only when a format is retrieved.
 */
#include "app/handover_drag.h"

#include <QDrag>

#include "app/poi_table_view.h"
#include "core/busy.h"
#include "shell/handover_layouts.h"

namespace quill::app {

namespace {

// Bytes and Span convert between the codec's byte vectors and Qt byte arrays; Span only views the
// array, so the array must outlive it.
QByteArray Bytes(const std::vector<std::uint8_t>& data) {
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

std::span<const std::uint8_t> Span(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

}  // namespace

QStringList HandoverMimeData::formats() const {
  return {QString::fromLatin1(kRowsMimeType), QString::fromLatin1(kRouteEditorRowsMimeType)};
}

bool HandoverMimeData::hasFormat(const QString& mime_type) const { return formats().contains(mime_type); }

// Built on request: a drag of a million rows starts at once, and costs only if dropped.
QVariant HandoverMimeData::retrieveData(const QString& mime_type, QMetaType) const {
  HandoverLayout layout;
  // The requested type chooses the layout; any other type gives an empty QVariant.
  if (mime_type == QLatin1String(kRowsMimeType)) {
    layout = HandoverLayout::kFullRow;
  } else if (mime_type == QLatin1String(kRouteEditorRowsMimeType)) {
    layout = HandoverLayout::kRouteEditorDrag;
  } else {
    return {};
  }
  return Bytes(EncodeHandoverLayout(HandoverRecords(doc_, rows_), layout));
}

HandoverDrag::HandoverDrag(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("handoverDrag"));
}

HandoverMimeData* HandoverDrag::MakeMimeData() const {
  return new HandoverMimeData(*hooks_.doc, hooks_.doc->table.SelectedRows());
}

void HandoverDrag::Start() {
  Document& doc = *hooks_.doc;
  // Only a plain document with a selection can be dragged; anything else returns before the busy
  // counter is raised.
  if (doc.kind != DocumentKind::Plain || doc.table.SelectedCount() == 0) return;
  Qt::DropAction action;
  {
    // Nothing may change the rows while the target may still ask for them.
    BusyScope busy(doc.busy);
    // QDrag takes ownership of the mime data, and exec blocks in its own event loop until the drop
    // or the cancel.
    auto* drag = new QDrag(hooks_.view);
    drag->setMimeData(MakeMimeData());
    // Copy is the default action; a target may ask for a move instead.
    action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  }
  // Finish runs after the busy scope has ended, when the rows may change again.
  Finish(action);
}

void HandoverDrag::Finish(Qt::DropAction action) {
  if (action == Qt::MoveAction && hooks_.delete_selected) hooks_.delete_selected();
}

bool HandoverDrag::Accepts(const QMimeData* data) const {
  if (data == nullptr || ReadinessOf(*hooks_.doc) != Readiness::kReady) return false;
  return data->hasFormat(QLatin1String(kRowsMimeType)) || data->hasFormat(QLatin1String(kRouteEditorRowsMimeType));
}

bool HandoverDrag::Drop(int position, const QMimeData* data) {
  if (!Accepts(data)) return false;
  // When both types are offered, ours wins, since it carries full rows.
  const bool ours = data->hasFormat(QLatin1String(kRowsMimeType));
  const QByteArray bytes = data->data(QLatin1String(ours ? kRowsMimeType : kRouteEditorRowsMimeType));
  const HandoverLayout layout = ours ? HandoverLayout::kFullRow : HandoverLayout::kRouteEditorDrag;
  const ReceiveOutcome outcome = ReceiveHandoverRows(hooks_.intake, layout, Span(bytes), position);
  if (hooks_.after_arrival) hooks_.after_arrival();
  // after_arrival runs even when the rows were refused; the result is true only for message id 0.
  return outcome.message_id == 0;
}

}  // namespace quill::app
