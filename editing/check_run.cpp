/*
 * Runs the POI check over a document in three passes: empty coordinates, then near distances, then
 * similar names. Each call stops at the first group found. Start begins from the empty-coordinates
 * pass, and Continue resumes just after the group last shown. Every row present at construction
 * keeps a slot, found through its RowId. As a document listener the run marks slots dead when rows
 * are removed, tracks ids that move, and keeps the shown items' cells and distances current. The
 * point and name indexes are built lazily and dropped when a cell they read changes.
 */
#include "editing/check_run.h"

#include <algorithm>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "editing/command_common.h"

namespace quill {
namespace {

// No slot under examination. The value lies above every slot index, so the s == position_ test in
// ForgetId cannot match during the empty-coordinates pass.
constexpr std::int64_t kNoPosition = 2147483647;
// Rows read between two questions to `stop` while a snapshot is taken.
constexpr int kRowsBetweenStops = 4096;

// stop is asked only at slot 0 and each multiple of 4096. An empty stop never cancels.
bool Asked(const std::function<bool()>& stop, int i) { return i % kRowsBetweenStops == 0 && stop && stop(); }

}  // namespace

// At construction slot s is row s, and every slot is alive. The run registers itself as a listener
// and deregisters in the destructor.
CheckRun::CheckRun(Document& doc, const CheckPoisOptions& options) : doc_(doc), options_(options) {
  const int rows = doc.table.RowCount();
  ids_.resize(rows);
  rows_of_slot_.resize(rows);
  slot_of_id_.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    ids_[r] = doc.table.IdOf(r);
    rows_of_slot_[r] = r;
    slot_of_id_.emplace(ids_[r], r);
  }
  alive_.assign(rows, true);
  position_ = kNoPosition;
  doc.listeners.Add(this);
}

CheckRun::~CheckRun() { doc_.listeners.Remove(this); }

CheckOutcome CheckRun::Start(const std::function<bool()>& stop) {
  pass_ = CheckPass::EmptyCoordinates;
  position_ = kNoPosition;
  ClearItems();
  return RunPasses(stop);
}

// After an empty-coordinates group the near pass starts at slot 0. Otherwise the run resumes past
// the slot whose group was shown: a group at slot 7 resumes at 8.
CheckOutcome CheckRun::Continue(const std::function<bool()>& stop) {
  ClearItems();
  if (pass_ == CheckPass::EmptyCoordinates) {
    pass_ = CheckPass::NearDistances;
    position_ = 0;
  } else {
    ++position_;
  }
  return RunPasses(stop);
}

// Each pass that finds nothing hands on to the next one with position 0, so one call can go
// through all three passes.
CheckOutcome CheckRun::RunPasses(const std::function<bool()>& stop) {
  base_gone_ = false;
  if (pass_ == CheckPass::EmptyCoordinates) {
    if (options_.empty_coordinates && FindEmptyCoordinates()) return CheckOutcome::Group;
    pass_ = CheckPass::NearDistances;
    position_ = 0;
  }
  if (pass_ == CheckPass::NearDistances) {
    if (options_.near_distances) {
      const CheckOutcome outcome = FindNear(stop);
      if (outcome != CheckOutcome::Finished) return outcome;
    }
    pass_ = CheckPass::SimilarNames;
    position_ = 0;
  }
  if (options_.similar_names) return FindSimilar(stop);
  return CheckOutcome::Finished;
}

bool CheckRun::FindEmptyCoordinates() {
  const PoiTable& t = doc_.table;
  const int rows = t.RowCount();
  for (int r = 0; r < rows; ++r)
    if (t.CellEmpty(r, kColLng) || t.CellEmpty(r, kColLat)) AddItem(r, DistanceUnknown);
  if (items_.empty()) return false;
  Notify();
  return true;
}

void CheckRun::RefreshRows() {
  if (!rows_stale_) return;
  // The slot-to-row map is rebuilt only after a listener callback marked it stale. Rows gone from
  // the table map to -1.
  rows_of_slot_ = doc_.table.IndexesOf(ids_);
  rows_stale_ = false;
}

bool CheckRun::SnapshotPoints(const std::function<bool()>& stop) {
  // An existing index is kept, so Continue reuses it. A cancelled snapshot leaves near_ empty and
  // is rebuilt on the next call.
  if (near_) return true;
  RefreshRows();
  points_.assign(ids_.size(), CheckPoint{});
  std::u16string scratch;
  for (std::size_t s = 0; s < ids_.size(); ++s) {
    if (Asked(stop, static_cast<int>(s))) return false;
    if (alive_[s] && rows_of_slot_[s] >= 0)
      points_[s].known = ReadPoint(doc_.table, rows_of_slot_[s], scratch, points_[s].point);
  }
  near_ = std::make_unique<NearIndex>(points_, options_.threshold);
  return true;
}

bool CheckRun::SnapshotNames(const std::function<bool()>& stop) {
  if (similar_) return true;
  RefreshRows();
  names_.assign(ids_.size(), NameForm{});
  NameFormer former;
  std::u16string scratch;
  // This local flag also drops slots whose row is gone, and it is what the similar-name index
  // receives.
  std::vector<bool> alive(ids_.size());
  for (std::size_t s = 0; s < ids_.size(); ++s) {
    if (Asked(stop, static_cast<int>(s))) return false;
    alive[s] = alive_[s] && rows_of_slot_[s] >= 0;
    if (!alive[s]) continue;
    doc_.table.ReadCell(rows_of_slot_[s], kColName, scratch);
    names_[s] = former.Form(scratch);
  }
  similar_ = std::make_unique<SimilarNameIndex>(names_, alive);
  return true;
}

CheckOutcome CheckRun::FindNear(const std::function<bool()>& stop) {
  if (!SnapshotPoints(stop)) return CheckOutcome::Cancelled;
  std::vector<NearMatch> found;
  const auto slots = static_cast<std::int64_t>(ids_.size());
  // position_ is a member, so the loop resumes where the last group was found. Matches to slots
  // that died after the index was built are dropped.
  for (; position_ < slots; ++position_) {
    const int p = static_cast<int>(position_);
    if (alive_[p]) {
      near_->FindNear(p, found);
      std::erase_if(found, [&](const NearMatch& m) { return !alive_[m.slot]; });
      if (!found.empty()) {
        RefreshRows();
        // The examined slot comes first, marked as the base. Its matches follow, each with its
        // distance in metres.
        AddItem(rows_of_slot_[p], BaseRowMark);
        for (const NearMatch& m : found) AddItem(rows_of_slot_[m.slot], m.metres);
        Notify();
        return CheckOutcome::Group;
      }
    }
    // Unlike the snapshot, this loop asks stop after every slot.
    if (stop && stop()) return CheckOutcome::Cancelled;
  }
  return CheckOutcome::Finished;
}

CheckOutcome CheckRun::FindSimilar(const std::function<bool()>& stop) {
  if (!SnapshotNames(stop)) return CheckOutcome::Cancelled;
  std::vector<int> found;
  const auto slots = static_cast<std::int64_t>(ids_.size());
  for (; position_ < slots; ++position_) {
    const int p = static_cast<int>(position_);
    if (alive_[p]) {
      similar_->FindSimilar(p, found);
      std::erase_if(found, [&](int q) { return !alive_[q]; });
      if (!found.empty()) {
        RefreshRows();
        // Similar-name groups carry no distance.
        AddItem(rows_of_slot_[p], DistanceUnknown);
        for (int q : found) AddItem(rows_of_slot_[q], DistanceUnknown);
        Notify();
        return CheckOutcome::Group;
      }
    }
    if (stop && stop()) return CheckOutcome::Cancelled;
  }
  return CheckOutcome::Finished;
}

// The item copies every data cell, so the results stay readable after the row changes. item_of_id_
// points to its index for the listener callbacks.
void CheckRun::AddItem(int row, std::int32_t distance) {
  CheckItem item;
  item.id = doc_.table.IdOf(row);
  item.found_at_row = row;
  item.distance = distance;
  for (int c = 0; c < kDataColumnCount; ++c) doc_.table.ReadCell(row, c, item.cells[c]);
  if (distance != BaseRowMark && distance != DistanceUnknown) item.distance_text = FormatDistance(doc_.display, distance);
  item_of_id_[item.id] = items_.size();
  items_.push_back(std::move(item));
  item_dead_.push_back(false);
}

void CheckRun::ClearItems() {
  items_.clear();
  item_dead_.clear();
  item_of_id_.clear();
  dead_items_ = 0;
  Notify();
}

// Dead items are removed here, on demand, and the id map is re-pointed. [A, B dead, C] becomes [A,
// C], with C at index 1.
const std::vector<CheckItem>& CheckRun::items() {
  if (dead_items_ == 0) return items_;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (item_dead_[i]) continue;
    if (kept != i) items_[kept] = std::move(items_[i]);
    item_of_id_[items_[kept].id] = kept;
    ++kept;
  }
  items_.resize(kept);
  item_dead_.assign(kept, false);
  dead_items_ = 0;
  return items_;
}

void CheckRun::Notify() {
  if (listener_) listener_->ItemsReset();
}

// All deletions form one EditStep. Going from the bottom up with duplicates removed, every index
// stays valid as earlier rows go. Afterwards the base point is cleared, and so is the temporary
// flag if that row was among them.
void CheckRun::DeleteRows(const std::vector<RowId>& ids) {
  std::vector<int> rows = doc_.table.IndexesOf(ids);
  std::erase(rows, -1);
  // From the bottom up, so the rows still to go keep their indexes.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return;
  bool temporary_base = false;
  {
    EditStep step(doc_);
    for (int row : rows) {
      if (IsTemporaryBaseRow(doc_, row)) temporary_base = true;
      DeletePoiRow(doc_, row);
    }
  }
  if (temporary_base) doc_.base_is_temporary = false;
  SetBaseRow(doc_, -1, true);
  FinishCommand(doc_, !(temporary_base && rows.size() == 1));
}

// The id is taken before the change, because once the row is removed its index no longer leads to
// it.
void CheckRun::BeforeRowChange(int row) {
  pending_row_ = row;
  pending_id_ = doc_.table.IdOf(row);
}

void CheckRun::RowRemoved(int row) {
  rows_stale_ = true;
  // Only a removal of the row announced by BeforeRowChange forgets an id; other removals just mark
  // the map stale.
  if (pending_row_ != row) return;
  pending_row_ = -1;
  ForgetId(pending_id_);
}

void CheckRun::ForgetId(RowId id) {
  auto slot = slot_of_id_.find(id);
  if (slot == slot_of_id_.end()) return;
  const int s = slot->second;
  slot_of_id_.erase(slot);
  alive_[s] = false;
  // The slot stays: later positions keep their places, so going on skips no base row.
  const bool was_base = s == position_ && pass_ == CheckPass::NearDistances;
  if (s == position_) base_gone_ = true;
  auto item = item_of_id_.find(id);
  if (item == item_of_id_.end()) return;
  item_dead_[item->second] = true;
  ++dead_items_;
  item_of_id_.erase(item);
  if (was_base) {
    for (CheckItem& i : items_) {
      i.distance = DistanceUnknown;
      i.distance_text.clear();
    }
  }
  Notify();
}

// Both the slot and any shown item follow the new id, so later lookups by id still find them.
void CheckRun::ReplaceId(RowId from, RowId to) {
  auto slot = slot_of_id_.find(from);
  if (slot != slot_of_id_.end()) {
    const int s = slot->second;
    slot_of_id_.erase(slot);
    ids_[s] = to;
    slot_of_id_[to] = s;
  }
  auto item = item_of_id_.find(from);
  if (item != item_of_id_.end()) {
    const std::size_t i = item->second;
    item_of_id_.erase(item);
    items_[i].id = to;
    item_of_id_[to] = i;
  }
}

// A row moved up or down takes its id along, so every item still names its row;
// only the positions have changed.
void CheckRun::RowsExchanged(int, int) { rows_stale_ = true; }

void CheckRun::RowIdentityMoved(int from, int to) {
  rows_stale_ = true;
  ReplaceId(doc_.table.IdOf(from), doc_.table.IdOf(to));
}

void CheckRun::RowInserted(int row) { rows_stale_ = true; }
void CheckRun::RowsReordered() { rows_stale_ = true; }

bool CheckRun::ItemPoint(const CheckItem& item, GeoPoint& p) const {
  if (item.cells[kColLng].empty() || item.cells[kColLat].empty()) return false;
  p.lng = ParseCoordinate(item.cells[kColLng]);
  p.lat = ParseCoordinate(item.cells[kColLat]);
  ComputeTerms(p);
  return true;
}

// Without a base or without both coordinates, the distance is unknown and has no text.
void CheckRun::UpdateDistance(CheckItem& item, const GeoPoint* base) {
  GeoPoint p;
  item.distance = base && ItemPoint(item, p) ? Metres(*base, p) : DistanceUnknown;
  item.distance_text = item.distance == DistanceUnknown ? std::u16string() : FormatDistance(doc_.display, item.distance);
}

void CheckRun::CellChanged(int row, int column) {
  const RowId id = doc_.table.IdOf(row);
  if (slot_of_id_.count(id)) {
    // What the passes read of this row is no longer what they filed.
    if (column == kColName) similar_.reset();
    if (column == kColLng || column == kColLat) near_.reset();
  }
  auto found = item_of_id_.find(id);
  if (found == item_of_id_.end() || column >= kDataColumnCount) return;
  CheckItem& item = items_[found->second];
  doc_.table.ReadCell(row, column, item.cells[column]);
  bool all = false;
  // During the near pass, editing the base's coordinates recomputes every other item. Editing
  // another item recomputes only that item, unless the base is gone.
  if (pass_ == CheckPass::NearDistances && (column == kColLng || column == kColLat) && !base_gone_) {
    const auto base = std::find_if(items_.begin(), items_.end(), [](const CheckItem& i) {
      return i.distance == BaseRowMark;
    });
    GeoPoint base_point;
    const bool known = base != items_.end() && ItemPoint(*base, base_point);
    if (base != items_.end() && &*base == &item) {
      for (CheckItem& other : items_)
        if (&other != &item) UpdateDistance(other, known ? &base_point : nullptr);
      all = true;
    } else if (item.distance != BaseRowMark) {
      UpdateDistance(item, known ? &base_point : nullptr);
    }
  }
  if (!listener_) return;
  // With dead items waiting, items() will shift the indexes, so the whole list is reset instead of
  // a single item.
  if (all || dead_items_ > 0) listener_->ItemsReset();
  else listener_->ItemChanged(static_cast<int>(found->second));
}

void CheckRun::DisplaySettingChanged(int code) {
  if (code != 9 && code != 10) return;
  for (CheckItem& item : items_)
    if (item.distance != BaseRowMark && item.distance != DistanceUnknown)
      item.distance_text = FormatDistance(doc_.display, item.distance);
  Notify();
}

void CheckRun::CoordinateFormChanged() {
  std::vector<RowId> ids;
  // Calling items() compacts dead entries first, so rows[i] lines up with items_[i].
  for (const CheckItem& item : items()) ids.push_back(item.id);
  const std::vector<int> rows = doc_.table.IndexesOf(ids);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] < 0) continue;
    doc_.table.ReadCell(rows[i], kColLng, items_[i].cells[kColLng]);
    doc_.table.ReadCell(rows[i], kColLat, items_[i].cells[kColLat]);
  }
  Notify();
}

}  // namespace quill
