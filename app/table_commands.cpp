/*
 * Wires the table's commands to the editing functions and keeps the view's columns in step with
 * the document. RegisterTableCommands binds each command id to a function on doc_, most of them
 * given the progress sink. Undo and redo also show a status text and a wait cursor. Header clicks,
 * row drops and double clicks come from the view and go to the document logic. Column fitting
 * requests are collected in a bitmask and carried out on a later event-loop pass once the model's
 * redraw is not suspended.
 */
#include "app/main_window.h"

#include <QHeaderView>
#include <QTimer>

#include "app/base_points_dialog.h"
#include "app/cell_editor.h"
#include "app/dialogs.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "app/selection_sync.h"
#include "app/status_panel.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "shell/status_bar_text.h"
#include "shell/command_table.h"
#include "core/distances.h"
#include "core/undo_redo.h"
#include "editing/base_points.h"
#include "editing/cell_edit_session.h"
#include "editing/column_commands.h"
#include "editing/row_commands.h"
#include "editing/row_drag.h"
#include "editing/selection_commands.h"
#include "editing/sort_commands.h"

namespace quill::app {

namespace {

// Columns in screen order: Distancia, Nombre, the coordinates, Telf, Comentario.
std::array<int, kColumnCount> ScreenOrder(bool lng_first) {
  // Distance and name always lead and phone and comment always trail; only the coordinate pair
  // swaps order with lng_first.
  if (lng_first) return {kColDistance, kColName, kColLng, kColLat, kColPhone, kColComment};
  return {kColDistance, kColName, kColLat, kColLng, kColPhone, kColComment};
}

}  // namespace

void MainWindow::RegisterTableCommands() {
  // A handler with the command's progress sink.
  const auto with_progress = [this](int command, void (*run)(Document&, Progress*)) {
    handlers_.Register(command, [this, run] { run(doc_, progress_.get()); });
  };
  const auto undo_or_redo = [this](int command, int status_text, void (*run)(Document&)) {
    handlers_.Register(command, [this, status_text, run] {
      status_->ShowStatusText(ShapeStatusText(LoadText(status_text)));
      SetWaitCursor(true);
      view_->setFocus(Qt::OtherFocusReason);
      run(doc_);
      // The step may have shown or hidden the distance column.
      ApplyColumnLayout();
      SetWaitCursor(false);
    });
  };
  undo_or_redo(cmd::kUndo, msg::kUndoing, UndoCommand);
  undo_or_redo(cmd::kRedo, msg::kRedoing, RedoCommand);
  // Add, Insert and Edit leave the cell editor open; it refreshes the window when it closes.
  const auto edit_new_row = [this](int row) {
    selection_->ViewFromTable();
    if (row >= 0) editor_->Begin(row);
  };
  handlers_.Register(cmd::kAdd, [this, edit_new_row] { edit_new_row(AddRowCommand(doc_)); }, AfterRun::kNothing);
  handlers_.Register(cmd::kInsert, [this, edit_new_row] { edit_new_row(InsertRowCommand(doc_)); },
                     AfterRun::kNothing);
  handlers_.Register(cmd::kEdit, [this] { editor_->BeginSelected(); }, AfterRun::kNothing);
  handlers_.Register(cmd::kCombineColumns, [this] { RunCombineColumnsDialog(this, doc_, progress_.get()); });
  with_progress(cmd::kDelete, DeleteRowsCommand);
  handlers_.Register(cmd::kDeleteColumns, [this] { RunDeleteColumnDataDialog(this, doc_, progress_.get()); });
  handlers_.Register(cmd::kCorrectCoordinates,
                     [this] { CorrectCoordinatesCommand(doc_, clock_, random_, progress_.get()); });
  handlers_.Register(cmd::kSelectAll, [this] { SelectAllCommand(doc_); });
  handlers_.Register(cmd::kInvertSelection, [this] { InvertSelectionCommand(doc_); });
  handlers_.Register(cmd::kMoveUp, [this] { MoveRowCommand(doc_, -1, progress_.get()); });
  handlers_.Register(cmd::kMoveDown, [this] { MoveRowCommand(doc_, +1, progress_.get()); });
  handlers_.Register(cmd::kChooseBase, [this] { ChooseBasePoint(doc_); });
  handlers_.Register(cmd::kMyBasePoints, [this] {
    // The row-zero base point is used only when the dialog reports true.
    if (RunMyBasePointsDialog(this, doc_, settings_, settings_path_)) UseRowZeroAsBasePoint(doc_);
  });
  handlers_.Register(cmd::kSortAscending, [this] { SortByNameCommand(doc_, true, progress_.get()); });
  handlers_.Register(cmd::kSortDescending, [this] { SortByNameCommand(doc_, false, progress_.get()); });

  // The header pop-up.
  handlers_.Register(cmd::kLngFirst, [this] {
    ToggleLngFirst(doc_);
    ApplyColumnLayout();
  });
  handlers_.Register(cmd::kDmsFormat, [this] { ToggleDmsFormat(doc_); });
  handlers_.Register(cmd::kCompassDirection, [this] { ToggleCompassDirection(doc_); });
  with_progress(cmd::kFitColumns, FitColumnsCommand);
  with_progress(cmd::kClearColumn, ClearColumnCommand);
  with_progress(cmd::kClearAddresses, ClearAfterArrowCommand);
  handlers_.Register(cmd::kShowDistance, [this] {
    ToggleDistanceColumn(doc_);
    ApplyColumnLayout();
  });
  handlers_.Register(cmd::kMetricUnit, [this] { ToggleDistanceUnit(doc_); });
  handlers_.Register(cmd::kAdjacentDistances, [this] { ShowAdjacentDistances(doc_); });
  handlers_.Register(cmd::kBaseDistances, [this] { ShowBaseDistances(doc_); });
  handlers_.Register(cmd::kHeaderSortAscending, [this] { SortByCurrentColumnCommand(doc_, true, progress_.get()); });
  handlers_.Register(cmd::kHeaderSortDescending,
                     [this] { SortByCurrentColumnCommand(doc_, false, progress_.get()); });
}

void MainWindow::HeaderClicked(int column) {
  // A click is ignored while other work is running or when an open edit cannot be committed.
  if (doc_.busy.busy() || !CommitOpenEdit()) return;
  BusyScope busy(doc_.busy);
  // The header flips its own mark on a click; the logic decides what it shows.
  HeaderClickSort(doc_, column, progress_.get());
  // After the sort, the mark is set from sort_mark_column_ and sort_mark_ascending_, replacing the
  // header's own toggle.
  view_->header()->setSortIndicator(sort_mark_column_,
                                    sort_mark_ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  AfterCommand();
}

void MainWindow::DropRowsAt(int position, bool copy) {
  // The list redraws when the drag ends.
  BusyScope busy(doc_.busy);
  DropRows(doc_, position, copy, progress_.get());
}

void MainWindow::BeginEditAt(int row, int column) {
  // Out-of-range rows and columns that do not open on a double click do nothing. The column is
  // stored in the document before the editor starts.
  if (row < 0 || row >= doc_.table.RowCount()) return;
  if (!CellOpensOnDoubleClick(doc_, column)) return;
  doc_.current_column = column;
  editor_->Begin(row);
}

void MainWindow::ShowRow(int row) { view_->ShowRowCentred(row); }

void MainWindow::FitColumn(int column) {
  // Fitting measures the rows, so it waits until the list shows them all; requests
  // made meanwhile are gathered and done once.
  if (column != -2) pending_fit_ |= column < 0 ? 0x3f : (1 << column);
  // At most one timer is pending at a time; later requests just add their bits.
  if (fit_queued_) return;
  fit_queued_ = true;
  QTimer::singleShot(0, this, [this] {
    fit_queued_ = false;
    // While redraw is suspended, the pass re-queues itself with -2, so the pending bits are kept
    // and tried again on the next pass.
    if (model_->RedrawSuspended()) {
      FitColumn(-2);
      return;
    }
    // The mask is taken and cleared before fitting, so requests made during fitting start a new
    // pass.
    const int mask = pending_fit_;
    pending_fit_ = 0;
    for (int c = 0; c < kColumnCount; ++c) {
      if (mask & (1 << c)) view_->FitColumn(c);
    }
  });
}

void MainWindow::ApplyColumnLayout() {
  QHeaderView* h = view_->header();
  const auto order = ScreenOrder(doc_.display.lng_first);
  // Each logical column is moved into its visual slot in turn. Slots before visual already hold
  // their columns, so each move only shifts later positions.
  for (int visual = 0; visual < kColumnCount; ++visual) {
    const int from = h->visualIndex(order[visual]);
    if (from != visual) h->moveSection(from, visual);
  }
  // Phonebook documents hide the distance and both coordinate columns, whatever the display
  // settings.
  const bool phonebook = doc_.kind == DocumentKind::Phonebook;
  view_->setColumnHidden(kColDistance, !doc_.display.show_distance || phonebook);
  view_->setColumnHidden(kColLng, phonebook);
  view_->setColumnHidden(kColLat, phonebook);
}

void MainWindow::UpdateColumnTitles() {
  // Only the phone and comment column titles depend on the document kind.
  switch (doc_.kind) {
    case DocumentKind::Plain: model_->SetColumnTitle(kColPhone, Text(msg::kColumnPhone)); model_->SetColumnTitle(kColComment, Text(msg::kColumnComment)); break;
    case DocumentKind::Cameras: model_->SetColumnTitle(kColPhone, Text(msg::kColumnSpeed)); model_->SetColumnTitle(kColComment, Text(msg::kColumnCamera)); break;
    case DocumentKind::Phonebook: model_->SetColumnTitle(kColPhone, Text(msg::kColumnPhone)); model_->SetColumnTitle(kColComment, Text(msg::kColumnIcon)); break;
  }
}

}  // namespace quill::app
