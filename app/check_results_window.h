#pragma once
// The check's modeless results window: the group found last, with "&Borrar",
// "Borrar &Todo", "&Ir A", "&Continuar" and "Cancelar". It owns the run; the main
// window runs the passes and decides what follows each of them.
#include <QDialog>
#include <QString>
#include <memory>

#include "core/document.h"
#include "editing/check_run.h"

class QPushButton;
class QTableView;

namespace quill::app {

class CheckResultsModel;

class CheckResultsWindow : public QDialog {
  Q_OBJECT

 public:
  // `titles`: the main table's column titles; `settings_path`: where "Check POI" keeps
  // the window's place.
  CheckResultsWindow(Document& doc, const CheckPoisOptions& options, const QStringList& titles,
                     const QString& settings_path, QWidget* owner);

  CheckRun& run() { return *run_; }
  QTableView* list() const { return list_; }
  // Shows the group the run found: title, columns, first item selected, focus on the list.
  void ShowGroup();
  // Before the passes go on: the place saved, the window hidden, the list unsorted.
  void HideForPasses();
  // Stops following the document at once (the place saved when shown) and goes away
  // at the next turn of the event loop; `closing` tells the owner.
  void Dispose();

 signals:
  // Exactly one item was selected, or "&Ir A": the row the main table should select.
  void rowChosen(RowId id, bool activate);
  void continueRequested();
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void DeleteSelected();
  void DeleteAll();
  void SelectionChanged();
  void RefreshButtons();
  void SizeColumns();
  void SavePlace();
  void HeaderClicked(int column);

  Document& doc_;
  QString settings_path_;
  std::unique_ptr<CheckRun> run_;
  CheckResultsModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* delete_all_ = nullptr;
  QPushButton* go_to_ = nullptr;
  QPushButton* continue_ = nullptr;
  int sort_column_ = -1;
  bool ascending_ = false;
};

}  // namespace quill::app
