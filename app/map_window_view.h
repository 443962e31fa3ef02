#pragma once
// What the map logic asks of the window: scripts into the page, whether a modal box
// or the cell editor is open, editing a cell, closing the panel.
#include <functional>
#include <string>

#include "online/map_host.h"

namespace quill::app {

class CellEditorWidget;
class MapViewHost;

class MapWindowView : public MapPanelView {
 public:
  MapWindowView(MapViewHost* map, CellEditorWidget* editor, std::function<void(int, int)> start_edit,
                std::function<void()> close_map)
      : map_(map), editor_(editor), start_edit_(std::move(start_edit)), close_map_(std::move(close_map)) {}

  void RunScript(const std::string& script) override;
  bool ModalOpen() override;
  bool CellEditorOpen() override;
  void CancelCellEdit() override;
  void StartCellEdit(int row, int column) override { start_edit_(row, column); }
  void CloseMap() override { close_map_(); }

 private:
  MapViewHost* map_;
  CellEditorWidget* editor_;
  std::function<void(int, int)> start_edit_;
  std::function<void()> close_map_;
};

}  // namespace quill::app
