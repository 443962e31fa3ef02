#pragma once
// The map panel's logic without the web view: what goes into the page and what the
// page's messages do to the document. The Qt panel owns one MapHost per window and
// implements MapPanelView; quillmap-cli map-messages drives the same class.
//
//   MapHost host(doc, view);             listens to doc: destroy it before the document
//   host.PageLoaded(page.marker_rows)    after loading a page built by BuildMapPage
//   host.Receive(text)                   each text GetGoogleMaps() returned (not "")
//   host.Tick()                          on the 500 ms tick and after every command:
//                                        applies held messages and sends the changes
//                                        of the last command in one PutGoogleMaps call
//   host.SelectionChanged()              the table's selection changed, or a command
//                                        ended that should show the selected row
//   host.SendSelection()                 on the tick once the selection has rested
//                                        (750 ms): shows the first selected row
//   host.SendOption(code)                options dialog: 11/12 cookie, 13/14 memo, 15/16 route
//   host.PageClosed()                    the panel was hidden or closed
//
// Scripts reach the page through MapPanelView::RunScript as "PutGoogleMaps(...)" with
// every argument JSON-encoded. The changes of one command go in one call whose only
// argument is a list of argument lists:
//   [1, seq]                             remove marker number seq
//   [2, name, lng, lat, phone, comment, seq]   place a marker quietly as number seq
//   [3..10]                              a display setting (3/4 Lng First ... 9/10 Metric Unit)
// A single call PutGoogleMaps(0, name, lng, lat, phone, comment, seq) shows the
// selected row and opens its window. Markers are numbered in page order from 0 (the
// marker rows of the page), the host numbering those it places after them.
//
// Messages wait while the document is busy (a command runs) or a modal box is open,
// and are applied afterwards in the order they came. Each add, insert, update or
// delete is one undo step.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "online/map_page_message.h"
#include "online/map_row_ids.h"
#include "online/map_row_index.h"

namespace quill {

class MapPanelView {
 public:
  virtual ~MapPanelView() = default;
  // Runs a script in the loaded page; the answer is not needed.
  virtual void RunScript(const std::string& script) = 0;
  // A modal box of this window is open: page messages wait.
  virtual bool ModalOpen() { return false; }
  virtual bool CellEditorOpen() { return false; }
  // Esc to the open cell editor.
  virtual void CancelCellEdit() {}
  // A page message asked to edit a cell (the row is selected and focused already).
  virtual void StartCellEdit(int row, int column) {}
  // The page could not start: hide the panel.
  virtual void CloseMap() {}
};

class MapHost : public DocumentListener {
 public:
  MapHost(Document& doc, MapPanelView& view);
  ~MapHost() override;
  MapHost(const MapHost&) = delete;
  MapHost& operator=(const MapHost&) = delete;

  // A page built from these rows (MapPageRows, in page order) was loaded; it is not
  // ready until it says so.
  void PageLoaded(const std::vector<int>& page_rows);
  void PageClosed();
  bool shown() const { return shown_; }
  bool ready() const { return ready_; }

  void Receive(std::string_view text);
  void Tick();
  // Applies the held messages when nothing holds them; true when none is left.
  bool ApplyHeld();
  // Sends what changed since the last call, in one PutGoogleMaps call.
  void SendChanges();

  void SelectionChanged() { selection_pending_ = true; }
  bool selection_pending() const { return selection_pending_; }
  // PutGoogleMaps(0, ...) for the first selected row, when one is due.
  void SendSelection();
  void SendOption(int code);

  std::size_t held() const { return held_.size(); }

  void BeforeRowChange(int row) override;
  void CellChanged(int row, int column) override;
  void RowInserted(int row) override;
  void DisplaySettingChanged(int code) override;

 private:
  bool Holding() const;
  void Apply(const MapMessage& m);
  int TargetRow(int code) const;
  int AddRow(const MapMessage& m, int position);
  void UpdateRow(int row, const MapMessage& m);
  void DeleteRow(int row);
  void Pick(int row);
  void ForgetMarker(int row);
  void PlaceMarker(RowId id, std::string& batch);
  void Run(const std::string& script);

  Document& doc_;
  MapPanelView& view_;
  MapRowIndex index_;
  bool shown_ = false;
  bool ready_ = false;
  bool selection_pending_ = false;
  std::deque<MapMessage> held_;

  // RowId -> marker number on the page, -1 for none.
  RowIdTable<std::int32_t> marker_of_id_{-1};
  std::int32_t next_marker_ = 0;
  // What the current command did to marked rows, sent by SendChanges.
  std::vector<std::int32_t> removed_markers_;
  std::vector<RowId> replace_;
  std::vector<int> settings_;
  // New rows given a marker by the current command.
  static constexpr std::size_t kMaxNewMarkersPerCommand = 100000;
  std::size_t new_rows_ = 0;
};

}  // namespace quill
