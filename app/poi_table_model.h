#pragma once
// The table view's model: an adapter over the document's PoiTable. Columns are the
// PoiColumn numbers; the header puts them in screen order. The model keeps its own
// row count so that views see precise inserts and removals, and while a reader or a
// long command suspends redrawing every change is folded into one signal at the end.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QString>
#include <array>

#include "core/document.h"
#include "core/document_listeners.h"

namespace quill::app {

class PoiTableModel : public QAbstractTableModel, public TableObserver {
  Q_OBJECT

 public:
  explicit PoiTableModel(Document& doc, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetColumnTitle(int column, const QString& title);
  QString ColumnTitle(int column) const { return titles_[column]; }
  // The text colour of rows that are neither red nor blue.
  void SetTextColor(const QColor& color) { text_color_ = color; }
  QColor TextColor() const { return text_color_; }
  bool RedrawSuspended() const { return suspend_depth_ > 0; }
  // Brings the model in step with the table after a change nobody announced.
  void Resync();

  // TableObserver
  void CellChanged(int row, int column) override;
  void RowsExchanged(int a, int b) override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowsReordered() override;
  void RedrawRow(int row) override;
  void RedrawAll() override;
  void SuspendRedraw() override;
  void ResumeRedraw() override;
  void ShowRow(int row) override;
  void FitColumn(int column) override;
  void FitAllColumns() override;
  void SortMarkChanged(int column, bool ascending) override;
  void DisplaySettingChanged(int code) override;

 signals:
  // The rows' structure changed (the view's selection must follow the table's).
  void structureChanged();
  void showRowRequested(int row);
  void fitColumnRequested(int column);  // -1: every column
  void sortMarkChanged(int column, bool ascending);
  void displaySettingChanged(int code);

 private:
  enum class Pending { None, Appended, Reset };
  void NoteStructure(Pending what);
  // Tells the view what changed while redrawing was held.
  void CatchUp();
  // structureChanged, held back while catching up.
  void StructureChanged();
  bool RowIsRed(int row) const;

  Document& doc_;
  int shown_rows_ = 0;
  int suspend_depth_ = 0;
  int next_append_ = 0;  // where the next append lands while suspended
  Pending pending_ = Pending::None;
  bool pending_redraw_ = false;
  bool catching_up_ = false;
  bool structure_changed_ = false;
  int pending_show_row_ = -1;  // the last row asked to be shown while redrawing was held
  std::array<QString, 6> titles_;
  QColor text_color_;
  QIcon row_icon_;
};

}  // namespace quill::app
