#pragma once
// The check's result items as a table model: one line per item, the six columns of
// the main table, sorted by a clicked column. While the document holds redrawing
// (a deletion of many rows) the model resets once when it resumes.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "core/document.h"
#include "editing/check_run.h"

namespace quill::app {

class CheckResultsModel : public QAbstractTableModel, public CheckResultsListener, public ViewListener {
  Q_OBJECT

 public:
  // `titles`: the six column titles as the main table shows them.
  CheckResultsModel(Document& doc, CheckRun& run, QStringList titles, QObject* parent = nullptr);
  ~CheckResultsModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // A column outside the table: back to the order the run found the items in.
  void sort(int column, Qt::SortOrder order) override;

  RowId IdAt(int line) const;
  // The line of the base row of a near group, else 0.
  int BaseLine() const;

  // CheckResultsListener
  void ItemsReset() override;
  void ItemChanged(int index) override;
  // ViewListener
  void SuspendRedraw() override { ++held_; }
  void ResumeRedraw() override;

 signals:
  // The items were replaced or some went: the window sizes its columns and buttons.
  void itemsReset();

 private:
  void Reset();
  void Order();

  Document& doc_;
  CheckRun& run_;
  QStringList titles_;
  std::vector<int> lines_;  // line -> item index
  int sort_column_ = -1;
  bool ascending_ = true;
  int held_ = 0;
  bool reset_due_ = false;
};

}  // namespace quill::app
