/*
 * Runs the check command from the main window: the options dialog, then the check passes, which
 * may pause at a group shown in a modeless results window. StartCheck builds that window and wires
 * its signals. RunCheckPasses drives the window's CheckRun from its start or onward, with a stop
 * callback that shows the pass in a busy bar and lets events through. ChooseCheckRow makes the
 * main table follow the item picked in the results. check_window_ is the shared state: non-null
 * while a results window lives, and cleared by its closing signal.
 */
#include <QElapsedTimer>
#include <QHeaderView>

#include "app/check_dialog.h"
#include "app/check_results_window.h"
#include "app/main_window.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/selection_sync.h"
#include "core/string_ids.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {

// Esc is looked for between base rows, but the events are let through at most this often:
// a pass over a million rows would spend most of its time in the event loop otherwise.
constexpr int kPumpIntervalMs = 50;

}  // namespace

void MainWindow::RegisterCheckCommands() { handlers_.Register(cmd::kCheck, [this] { StartCheck(); }); }

void MainWindow::StartCheck() {
  // Only one results window exists at a time, so a second check command brings the existing one to
  // the front instead of starting another run.
  if (check_window_) {
    check_window_->raise();
    check_window_->activateWindow();
    return;
  }
  CheckDialogState state(check_options_, doc_.kind, doc_.table.RowCount(), doc_.display.metric_unit);
  if (!RunCheckDialog(this, prompter_, state)) return;
  // The choices are kept only after an accepted dialog, so the next check opens with them.
  check_options_ = state.choices();
  QStringList titles;
  // The results list reuses the main table's column titles, read from the model in column order.
  for (int c = 0; c < kColumnCount; ++c) titles << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  check_window_ = new CheckResultsWindow(doc_, check_options_, titles, settings_path_, this);
  connect(check_window_, &CheckResultsWindow::rowChosen, this, &MainWindow::ChooseCheckRow);
  connect(check_window_, &CheckResultsWindow::continueRequested, this, [this] {
    // Continue is ignored while the document is busy, and the BusyScope keeps the document busy
    // for the rest of the passes.
    if (doc_.busy.busy()) return;
    BusyScope busy(doc_.busy);
    check_window_->HideForPasses();
    activateWindow();
    RunCheckPasses(false);
  });
  connect(check_window_, &CheckResultsWindow::closing, this, [this] {
    // The window deletes itself later; dropping the pointer here lets the next check command build
    // a new one.
    check_window_ = nullptr;
    doc_.status_reset = true;
    UpdateCommandStates();
  });
  RunCheckPasses(true);
}

void MainWindow::RunCheckPasses(bool from_start) {
  CheckRun& run = check_window_->run();
  int shown_pass = -1;
  QElapsedTimer since_pump;
  since_pump.start();
  // The run calls this between rows and is given what PumpMessages returns. A change of pass
  // always shows its message and pumps. Otherwise pumping waits for 50 ms to pass: a call 20 ms
  // after the last pump returns false at once.
  const auto stop = [&] {
    const int pass = static_cast<int>(run.pass());
    if (pass != shown_pass) {
      shown_pass = pass;
      // The busy message is chosen by adding the pass number to the id of the first message.
      progress_->ShowBusyBar(msg::kCheckingSimilarNames + pass);
    } else if (since_pump.elapsed() < kPumpIntervalMs) {
      return false;
    }
    since_pump.restart();
    return progress_->PumpMessages(true);
  };
  const CheckOutcome outcome = from_start ? run.Start(stop) : run.Continue(stop);
  progress_->EndProgress();
  doc_.status_reset = true;
  // A group leaves the run paused with the window showing it, and Continue resumes it later
  // through RunCheckPasses(false).
  if (outcome == CheckOutcome::Group) {
    check_window_->ShowGroup();
    return;
  }
  // Any other outcome ends the run and disposes of the window. Only a finished run is reported to
  // the user.
  check_window_->Dispose();
  if (outcome == CheckOutcome::Finished) prompter_.Ask(msg::kCheckFinished, {}, Buttons::Ok, MessageIcon::Information);
  AfterCommand();
}

void MainWindow::ChooseCheckRow(RowId id, bool activate) {
  const int row = doc_.table.IndexOf(id);
  // The row may have been deleted since the item was found, and then nothing changes.
  if (row < 0) return;
  doc_.table.SelectAll(false);
  doc_.table.SetSelected(row, true);
  doc_.table.SetFocused(row);
  selection_->ViewFromTable();
  ShowRow(row);
  // A plain selection in the results keeps focus there; only Go To or a double-click brings the
  // main window forward.
  if (!activate) return;
  activateWindow();
  view_->setFocus();
}

void MainWindow::CloseCheckResults() {
  if (check_window_) check_window_->Dispose();
}

}  // namespace quill::app
