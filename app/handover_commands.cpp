/*
 * Connects the main window to row handover. Drags out of and into the table go through
 * HandoverDrag. When an instance bus is present, a HandoverSender and a HandoverReceiver also
 * exchange rows with other windows and the route editor. Both paths share one HandoverIntake,
 * which finishes any open cell edit before rows arrive. The commands for looking up device names
 * and translating folder names are also registered here.
 */
#include <QCoreApplication>
#include <QDir>

#include <poll.h>

#include "app/bus_link.h"
#include "app/cell_editor.h"
#include "app/handover_drag.h"
#include "app/poi_table_view.h"
#include "app/main_window.h"
#include "app/name_query_dialog.h"
#include "app/qt_text.h"
#include "app/selection_sync.h"
#include "app/status_panel.h"
#include "app/translate_folder_dialog.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "shell/command_table.h"

namespace quill::app {

namespace {
// ProbeRouteEditor probes once every four calls, counting only calls made while a sender exists
// and the document is not busy: calls 1 to 3 return, and the 4th probes and resets the count.
constexpr int kTicksBetweenProbes = 4;
}  // namespace

void MainWindow::RegisterHandoverCommands() {
  handlers_.Register(cmd::kLookUpNames, [this] { QueryDeviceNames(); });
  handlers_.Register(cmd::kTranslateNames, [this] { TranslateFolderNames(); });
  HandoverIntake intake{&doc_, &prompter_, status_, [this] { FinishCellEditForArrival(); },
                        [this] { return file_state_.favourites_document; }};
  auto* drag = new HandoverDrag({&doc_, view_, intake, [this] { RunCommand(cmd::kDelete); }, [this] { AfterCommand(); }},
                                this);
  view_->SetDragOut([this, drag] {
    // No drag starts while another operation holds the busy counter, since the drag raises it too.
    if (doc_.busy.busy()) return;
    // The view's selection is copied into the table first, because the drag's data takes the
    // table's selected rows.
    selection_->TableFromView();
    drag->Start();
    AfterCommand();
  });
  view_->SetOutsideDrop([drag](const QMimeData* data) { return drag->Accepts(data); },
                        [drag](int position, const QMimeData* data) { return drag->Drop(position, data); });
  // Without a bus only drag and drop work: handover_sender_ stays null, so ProbeRouteEditor and
  // SendRowsToRouteEditor return at once, and the add command is not registered.
  if (!bus_link_ || !bus_link_->bus()) return;
  InstanceBus& bus = *bus_link_->bus();
  // While waiting for a peer the window lets its events through (another window of
  // this process may be the peer), but no key or click.
  handover_sender_ = std::make_unique<HandoverSender>(bus, [&bus](std::chrono::milliseconds wait) {
    pollfd fd{bus.WatchFd(), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 5)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  handover_sender_->Attach(*bus_link_->inbox());
  handover_receiver_ = std::make_unique<HandoverReceiver>(bus, WindowClass::kEditor, intake);
  BusInbox& inbox = *bus_link_->inbox();
  // These handlers are registered with OnEvenWhenBusy; rows heard while the document is busy are
  // taken in, but the AfterCommand refresh is skipped.
  inbox.OnEvenWhenBusy(kHandoverQueryKind, [this](const BusMessage& m) { handover_receiver_->HearQuery(m); });
  inbox.OnEvenWhenBusy(kHandoverRowsKind, [this](const BusMessage& m) {
    handover_receiver_->HearRows(m);
    if (!doc_.busy.busy()) AfterCommand();
  });
  handlers_.Register(cmd::kAddItns, [this] { SendRowsToRouteEditor(); });
}

// Rows never go in above a cell being edited: its text is taken, or dropped when refused.
void MainWindow::FinishCellEditForArrival() {
  // An open edit is committed, or abandoned when the commit is refused, and then the view's
  // selection is copied into the table.
  if (editor_->IsOpen() && !editor_->Commit()) editor_->Abandon();
  selection_->TableFromView();
}

void MainWindow::ProbeRouteEditor() {
  if (!handover_sender_ || doc_.busy.busy() || ++probe_ticks_ < kTicksBetweenProbes) return;
  probe_ticks_ = 0;
  handover_sender_->Probe();
}

void MainWindow::QueryDeviceNames() {
  NameQueryDialog dialog(this);
  dialog.exec();
}

void MainWindow::TranslateFolderNames() {
  TranslateFolderDialog dialog(this, translate_folder_.isEmpty() ? QDir::homePath() : translate_folder_,
                               translate_direction_);
  if (dialog.exec() != QDialog::Accepted) return;
  translate_folder_ = dialog.Folder();
  translate_direction_ = dialog.Direction();
  // The translation runs under a wait cursor and reports through the status panel; its message is
  // shown only after the cursor is restored.
  SetWaitCursor(true);
  const NameTranslationResult result =
      quill::TranslateFolderNames(PathFromText(U(translate_folder_)), translate_direction_, *status_);
  SetWaitCursor(false);
  prompter_.Ask(result.message_id, result.message_arg, Buttons::Ok, MessageIcon::Information);
  doc_.status_reset = true;
}

void MainWindow::SendRowsToRouteEditor() {
  if (!handover_sender_) return;
  SetWaitCursor(true);
  status_->ShowStatusText(ShapeStatusText(LoadText(msg::kSendingRows)));
  // Only the selected rows are sent; a message id of 0 means there is nothing to report.
  const int message_id = quill::SendRowsToRouteEditor(*handover_sender_, doc_, doc_.table.SelectedRows());
  SetWaitCursor(false);
  if (message_id != 0) prompter_.Ask(message_id, {}, Buttons::Ok, MessageIcon::Information);
  doc_.status_reset = true;
}

}  // namespace quill::app
