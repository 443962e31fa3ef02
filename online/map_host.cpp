#include "online/map_host.h"

#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "editing/cell_edit_session.h"
#include "editing/command_common.h"
#include "online/map_marker_values.h"
#include "online/map_script_text.h"

namespace quill {
namespace {

void AppendValues(std::string& out, const MarkerValues& v) {
  AppendJsonString(out, v.name);
  out += ",\"" + v.lng + "\",\"" + v.lat + "\",";
  AppendJsonString(out, v.phone);
  out += ",";
  AppendJsonString(out, v.comment);
}

}  // namespace

MapHost::MapHost(Document& doc, MapPanelView& view) : doc_(doc), view_(view), index_(doc) {
  doc_.listeners.Add(static_cast<DocumentListener*>(this));
}

MapHost::~MapHost() { doc_.listeners.Remove(static_cast<DocumentListener*>(this)); }

void MapHost::PageLoaded(const std::vector<int>& marker_rows) {
  PageClosed();
  shown_ = true;
  index_.Reset();
  marker_of_id_.Reset(LowestRowId(doc_.table));
  next_marker_ = 0;
  for (int row : marker_rows) marker_of_id_.Set(doc_.table.IdOf(row), next_marker_++);
}

void MapHost::PageClosed() {
  shown_ = false;
  ready_ = false;
  held_.clear();
  removed_markers_.clear();
  replace_.clear();
  settings_.clear();
  new_rows_ = 0;
}

bool MapHost::Holding() const { return doc_.busy.busy() || view_.ModalOpen(); }

void MapHost::Receive(std::string_view text) {
  if (!shown_) return;
  std::optional<MapMessage> m = ParseMapMessage(text);
  if (!m) return;
  // A message goes behind held ones, so the page's order is kept.
  held_.push_back(std::move(*m));
  ApplyHeld();
}

bool MapHost::ApplyHeld() {
  while (!held_.empty() && !Holding()) {
    const MapMessage m = std::move(held_.front());
    held_.pop_front();
    Apply(m);
    SendChanges();
  }
  return held_.empty();
}

void MapHost::Tick() {
  if (!shown_) return;
  ApplyHeld();
  if (!doc_.busy.busy()) SendChanges();
}

void MapHost::Run(const std::string& script) {
  if (shown_ && ready_) view_.RunScript(script);
}

// The first selected row when the message came; a new row never goes above an
// inserted base row.
int MapHost::TargetRow(int code) const {
  if (code != 1) return kAppendRow;
  const int first = doc_.table.FirstSelected();
  if (first < 0) return kAppendRow;
  return IsTemporaryBaseRow(doc_, first) ? 1 : first;
}

void MapHost::Apply(const MapMessage& m) {
  if (m.kind != MapMessageKind::kAction) {
    if (ready_) return;
    if (m.kind == MapMessageKind::kReady) {
      ready_ = true;
      selection_pending_ = true;
      doc_.status_reset = true;
    } else {
      view_.CloseMap();
      PageClosed();
    }
    return;
  }
  if (!ready_) return;
  if (view_.CellEditorOpen()) {
    view_.CancelCellEdit();
    return;
  }
  const int target = TargetRow(m.code);
  doc_.table.SelectAll(false);
  doc_.view().RedrawAll();
  // The row the page just reported is not sent back to it.
  selection_pending_ = false;
  // Without fields: deselect; a bulk update has nothing to do, as the page reports
  // each move when it happens.
  if (m.fields.empty()) return;
  if (m.code <= 1) {
    Pick(AddRow(m, target));
    return;
  }
  const int row = index_.Find(m.fields);
  if (row < 0) return;
  if (m.code == 4) {
    DeleteRow(row);
    return;
  }
  if (m.code == 2) UpdateRow(row, m);
  Pick(row);
  const int column = m.code == 5 ? m.fields[5][0] - u'0' : -1;
  if (column >= 0 && CellOpensOnDoubleClick(doc_, column)) view_.StartCellEdit(row, column);
}

int MapHost::AddRow(const MapMessage& m, int position) {
  std::u16string name = m.fields[0];
  CleanName(name);
  int row;
  {
    EditStep step(doc_);
    row = InsertPoiRow(doc_, position, name, false);
    SetPhoneCell(doc_, m.fields[3], row);
    SetCoordinateCell(doc_, kColLng, m.fields[1], row, true);
    SetCoordinateCell(doc_, kColLat, m.fields[2], row, true);
    SetCommentCell(doc_, m.fields[4], row);
    FollowBaseMark(doc_);
    if (doc_.display.show_distance) RefreshRowDistance(doc_, row);
  }
  // The user made this row on the map, so it gets its marker there.
  replace_.push_back(doc_.table.IdOf(row));
  FinishCommand(doc_, true);
  FitChangedColumns(doc_);
  return row;
}

void MapHost::UpdateRow(int row, const MapMessage& m) {
  {
    EditStep step(doc_);
    SetCoordinateCell(doc_, kColLng, m.fields[5], row, true);
    SetCoordinateCell(doc_, kColLat, m.fields[6], row, true);
    SetCommentCell(doc_, m.fields[7], row);
    if (doc_.display.show_distance) {
      if (row == doc_.base_row) {
        SetBaseRow(doc_, row, true);
      } else {
        RefreshRowDistance(doc_, row);
      }
    }
  }
  FinishCommand(doc_, !IsTemporaryBaseRow(doc_, row));
  FitChangedColumns(doc_);
}

void MapHost::DeleteRow(int row) {
  const bool temporary_base = IsTemporaryBaseRow(doc_, row);
  {
    EditStep step(doc_);
    DeletePoiRow(doc_, row);
  }
  SetBaseRow(doc_, -1, true);
  if (temporary_base) doc_.base_is_temporary = false;
  FinishCommand(doc_, !temporary_base);
}

void MapHost::Pick(int row) {
  doc_.title_refresh = true;
  doc_.table.SetSelected(row, true);
  doc_.table.SetFocused(row);
  doc_.view().RedrawRow(row);
  doc_.view().ShowRow(row);
}

void MapHost::BeforeRowChange(int row) { ForgetMarker(row); }

void MapHost::CellChanged(int row, int column) {}

void MapHost::RowInserted(int row) {
  // Row ids start again after the table was cleared; a new row has no marker yet.
  const RowId id = doc_.table.IdOf(row);
  marker_of_id_.Set(id, -1);
  // A pasted, undone or dropped row gets its marker with the command's other
  // changes. Past a bound, the rest get theirs when selected: a whole file's worth
  // of markers belongs in a new page, not in one call.
  if (shown_ && new_rows_ < kMaxNewMarkersPerCommand) {
    ++new_rows_;
    replace_.push_back(id);
  }
}

void MapHost::DisplaySettingChanged(int code) {
  if (code >= 3 && code <= 10) settings_.push_back(code);
}

void MapHost::ForgetMarker(int row) {
  if (row < 0 || row >= doc_.table.RowCount()) return;
  const RowId id = doc_.table.IdOf(row);
  const std::int32_t marker = marker_of_id_.Get(id);
  if (marker < 0) return;
  removed_markers_.push_back(marker);
  marker_of_id_.Set(id, -1);
  // It comes back with the row's new values once the command is over.
  replace_.push_back(id);
}

void MapHost::PlaceMarker(RowId id, std::string& batch) {
  if (marker_of_id_.Get(id) >= 0) return;
  const int row = index_.RowOf(id);
  if (row < 0) return;
  const std::optional<MarkerValues> v = MarkerValuesOf(doc_, row);
  if (!v) return;
  const std::int32_t marker = next_marker_++;
  marker_of_id_.Set(id, marker);
  batch += batch.empty() ? "[2," : ",[2,";
  AppendValues(batch, *v);
  batch += "," + std::to_string(marker) + "]";
}

void MapHost::SendChanges() {
  if (!shown_ || !ready_) return;
  std::string batch;
  for (std::int32_t marker : removed_markers_) {
    batch += batch.empty() ? "[1," : ",[1,";
    batch += std::to_string(marker) + "]";
  }
  for (RowId id : replace_) PlaceMarker(id, batch);
  for (int code : settings_) batch += (batch.empty() ? "[" : ",[") + std::to_string(code) + "]";
  removed_markers_.clear();
  replace_.clear();
  settings_.clear();
  new_rows_ = 0;
  if (!batch.empty()) Run("PutGoogleMaps([" + batch + "])");
}

void MapHost::SendSelection() {
  if (!ready_ || !selection_pending_) return;
  selection_pending_ = false;
  const int row = doc_.table.FirstSelected();
  if (row < 0) return;
  const std::optional<MarkerValues> v = MarkerValuesOf(doc_, row);
  if (!v) return;
  const RowId id = doc_.table.IdOf(row);
  if (marker_of_id_.Get(id) < 0) marker_of_id_.Set(id, next_marker_++);
  std::string script = "PutGoogleMaps(0,";
  AppendValues(script, *v);
  Run(script + "," + std::to_string(marker_of_id_.Get(id)) + ")");
}

void MapHost::SendOption(int code) {
  if (code >= 11 && code <= 16) Run("PutGoogleMaps(" + std::to_string(code) + ")");
}

}  // namespace quill
