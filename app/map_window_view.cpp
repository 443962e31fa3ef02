/*
 * Passes the map logic's requests on to the window's map host and cell editor; the host drops
 * scripts while no page is loaded.
 */
#include "app/map_window_view.h"

#include <QApplication>

#include "app/cell_editor.h"
#include "app/map_view_host.h"

namespace quill::app {

void MapWindowView::RunScript(const std::string& script) { map_->RunScript(QString::fromStdString(script)); }

bool MapWindowView::ModalOpen() { return QApplication::activeModalWidget() != nullptr; }

bool MapWindowView::CellEditorOpen() { return editor_->IsOpen(); }

void MapWindowView::CancelCellEdit() { editor_->Abandon(); }

}  // namespace quill::app
