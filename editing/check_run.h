#pragma once
// One run of the POI check: the passes over the rows taken when it started, the group
// found last, and the results that follow every change of the table while they are
// shown. The results window is a view over this.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document.h"
#include "editing/check_options.h"
#include "editing/near_points.h"
#include "editing/similar_names.h"

namespace quill {

struct CheckItem {
  RowId id = 0;
  int found_at_row = 0;  // the table row when the group was found
  // From the group's base row: BaseRowMark for the base itself, DistanceUnknown when
  // it cannot be told.
  std::int32_t distance = DistanceUnknown;
  std::u16string cells[kDataColumnCount];
  std::u16string distance_text;
};

enum class CheckOutcome { Group, Finished, Cancelled };

// What the results window hears of the run.
class CheckResultsListener {
 public:
  virtual ~CheckResultsListener() = default;
  // Items went or a new group came: read items() again.
  virtual void ItemsReset() {}
  virtual void ItemChanged(int index) {}
};

class CheckRun final : public DocumentListener {
 public:
  // Takes the ids of all rows in table order and listens to the document until destroyed.
  CheckRun(Document& doc, const CheckPoisOptions& options);
  ~CheckRun() override;
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  void SetListener(CheckResultsListener* listener) { listener_ = listener; }

  // Runs the passes from where the run stands until one shows a group, all end, or
  // `stop` (asked between base rows) says so.
  CheckOutcome Start(const std::function<bool()>& stop);
  // After a group: the next one.
  CheckOutcome Continue(const std::function<bool()>& stop);

  CheckPass pass() const { return pass_; }
  const std::vector<CheckItem>& items();
  // Deletes the rows of these items from the table as one undo step of its own.
  void DeleteRows(const std::vector<RowId>& ids);

  // DocumentListener
  void BeforeRowChange(int row) override;
  void CellChanged(int row, int column) override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowsExchanged(int a, int b) override;
  void RowIdentityMoved(int from, int to) override;
  void RowsReordered() override;
  void DisplaySettingChanged(int code) override;
  void CoordinateFormChanged() override;

 private:
  CheckOutcome RunPasses(const std::function<bool()>& stop);
  bool FindEmptyCoordinates();
  CheckOutcome FindNear(const std::function<bool()>& stop);
  CheckOutcome FindSimilar(const std::function<bool()>& stop);
  bool SnapshotPoints(const std::function<bool()>& stop);
  bool SnapshotNames(const std::function<bool()>& stop);
  void RefreshRows();
  void AddItem(int row, std::int32_t distance);
  void ClearItems();
  void ForgetId(RowId id);
  void ReplaceId(RowId from, RowId to);
  void UpdateDistance(CheckItem& item, const GeoPoint* base);
  bool ItemPoint(const CheckItem& item, GeoPoint& p) const;
  void Notify();

  Document& doc_;
  CheckPoisOptions options_;
  CheckResultsListener* listener_ = nullptr;
  CheckPass pass_ = CheckPass::EmptyCoordinates;
  std::int64_t position_ = 0;
  bool base_gone_ = false;

  std::vector<RowId> ids_;  // slot -> id, in the table order of the start
  std::vector<bool> alive_;
  std::unordered_map<RowId, int> slot_of_id_;
  std::vector<int> rows_of_slot_;
  bool rows_stale_ = false;

  std::vector<CheckPoint> points_;
  std::unique_ptr<NearIndex> near_;
  std::vector<NameForm> names_;
  std::unique_ptr<SimilarNameIndex> similar_;

  std::vector<CheckItem> items_;
  std::vector<bool> item_dead_;
  std::size_t dead_items_ = 0;
  std::unordered_map<RowId, std::size_t> item_of_id_;

  int pending_row_ = -1;
  RowId pending_id_ = 0;
};

}  // namespace quill
