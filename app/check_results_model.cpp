/*
 * Presents the check run's items as a flat table model through lines_, a permutation that maps
 * each view line to an item index in run_.items(). Reset rebuilds the identity permutation and
 * applies the current sort again, while sort only reorders lines_ inside a layout change. The
 * model listens to the run for replaced or changed items and to the document for suspended
 * redraws. While redraw is held, a reset is put off until the hold count is back to zero.
 */
#include "app/check_results_model.h"

#include <algorithm>
#include <numeric>

#include "app/qt_text.h"
#include "editing/check_item_order.h"

namespace quill::app {

CheckResultsModel::CheckResultsModel(Document& doc, CheckRun& run, QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), run_(run), titles_(std::move(titles)) {
  // The model stays registered with the run and the document for its whole life, and the
  // destructor undoes both.
  run_.SetListener(this);
  doc_.listeners.Add(static_cast<ViewListener*>(this));
  Reset();
}

CheckResultsModel::~CheckResultsModel() {
  run_.SetListener(nullptr);
  doc_.listeners.Remove(static_cast<ViewListener*>(this));
}

int CheckResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int CheckResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CheckResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
  // Only the distance column is right-aligned; every other role except display yields an empty
  // value.
  if (role == Qt::TextAlignmentRole && index.column() == kColDistance)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const CheckItem& item = run_.items()[lines_[index.row()]];
  // The distance column shows the item's formatted distance text; every other column reads the
  // cell text at the same column index.
  return index.column() == kColDistance ? Q(item.distance_text) : Q(item.cells[index.column()]);
}

QVariant CheckResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= titles_.size()) return {};
  return titles_[section];
}

void CheckResultsModel::sort(int column, Qt::SortOrder order) {
  // Any column outside 0 to kColumnCount-1 stores -1, which makes Order do nothing.
  sort_column_ = column >= 0 && column < kColumnCount ? column : -1;
  ascending_ = order == Qt::AscendingOrder;
  emit layoutAboutToBeChanged();
  Order();
  emit layoutChanged();
}

void CheckResultsModel::Order() {
  if (sort_column_ < 0) return;
  const std::vector<CheckItem>& items = run_.items();
  // stable_sort keeps items that compare equal in their existing relative order.
  std::stable_sort(lines_.begin(), lines_.end(), [&](int a, int b) {
    return CheckItemBefore(items[a], items[b], sort_column_, ascending_);
  });
}

RowId CheckResultsModel::IdAt(int line) const { return run_.items()[lines_[line]].id; }

// Returns the first line whose item carries BaseRowMark as its distance, or 0 when none does,
// including when the list is empty.
int CheckResultsModel::BaseLine() const {
  const std::vector<CheckItem>& items = run_.items();
  for (std::size_t line = 0; line < lines_.size(); ++line)
    if (items[lines_[line]].distance == BaseRowMark) return static_cast<int>(line);
  return 0;
}

void CheckResultsModel::ItemsReset() {
  // A reset that arrives while redraw is held is only noted, and the model keeps its old lines
  // until ResumeRedraw.
  if (held_ > 0) {
    reset_due_ = true;
    return;
  }
  Reset();
}

void CheckResultsModel::ResumeRedraw() {
  // Nested suspends count up: two suspends need two resumes, and only the last resume performs a
  // reset that was put off.
  if (held_ > 0) --held_;
  if (held_ == 0 && reset_due_) Reset();
}

void CheckResultsModel::Reset() {
  reset_due_ = false;
  beginResetModel();
  // lines_ is refilled with 0 to n-1 each time, so a previous sort is not kept but applied again
  // by Order.
  lines_.resize(run_.items().size());
  std::iota(lines_.begin(), lines_.end(), 0);
  // A shrunken group keeps its order.
  Order();
  endResetModel();
  emit itemsReset();
}

void CheckResultsModel::ItemChanged(int index) {
  // A linear search is needed because after sorting an item's line differs from its index. An item
  // with no line is ignored.
  const auto line = std::find(lines_.begin(), lines_.end(), index);
  if (line == lines_.end()) return;
  const int row = static_cast<int>(line - lines_.begin());
  emit dataChanged(this->index(row, 0), this->index(row, kColumnCount - 1));
}

}  // namespace quill::app
