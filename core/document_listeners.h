#pragma once
// Who hears of the document. Changes to the document (cells, rows, display settings)
// go to every DocumentListener once; requests to the views that show it (redraw,
// hold redrawing, bring a row into view, fit a column) go to every ViewListener.
// The table model, the map panel, the check results window and the hand-over each
// listen to what they need. Every method has an empty default.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace quill {

class DocumentListener {
 public:
  virtual ~DocumentListener() = default;
  // Before a row's cells change or the row goes (the map panel drops its marker).
  virtual void BeforeRowChange(int row) {}
  virtual void CellChanged(int row, int column) {}
  virtual void RowInserted(int row) {}
  // After the row at `row` left the table.
  virtual void RowRemoved(int row) {}
  virtual void RowsExchanged(int a, int b) {}
  // A row moved by dragging: its copy at `to` takes over the identity of the row at
  // `from` (both indexes valid at the call; `from` is deleted afterwards).
  virtual void RowIdentityMoved(int from, int to) {}
  // Every row may stand at another index now (a sort, or its undo).
  virtual void RowsReordered() {}
  // The sort the table is in: by `column` (up when ascending), or none when `column`
  // is -1 (an undone sort).
  virtual void SortMarkChanged(int column, bool ascending) {}
  // A display setting changed; `code` is the map panel's: 3/4 Lng First on/off,
  // 5/6 DMS Format, 7/8 Compass Direction, 9/10 Metric Unit. On 3/4 the list also
  // puts its Lng and Lat columns in the new order.
  virtual void DisplaySettingChanged(int code) {}
  // The coordinate form changed and every coordinate cell was rewritten.
  virtual void CoordinateFormChanged() {}
};

class ViewListener {
 public:
  virtual ~ViewListener() = default;
  virtual void RedrawRow(int row) {}
  virtual void RedrawAll() {}
  // Nested: redrawing resumes at the last ResumeRedraw.
  virtual void SuspendRedraw() {}
  virtual void ResumeRedraw() {}
  // Bring a row into view; -1 or an empty table does nothing.
  virtual void ShowRow(int row) {}
  // Columns whose texts changed may be re-fitted (Auto Column).
  virtual void FitColumn(int column) {}
  virtual void FitAllColumns() {}
};

// A listener to both: the table's own view.
class TableObserver : public DocumentListener, public ViewListener {};

// Listeners of one kind. A listener removed while the list is telling something is
// skipped from then on and erased once the telling ends; one added meanwhile hears
// from the next message. Telling copies nothing: every cell of a replace-all is told.
template <typename Listener>
class ListenerList {
 public:
  void Add(Listener* l) {
    if (l && std::find(list_.begin(), list_.end(), l) == list_.end()) list_.push_back(l);
  }
  void Remove(Listener* l) {
    const auto it = std::find(list_.begin(), list_.end(), l);
    if (it == list_.end()) return;
    if (telling_ > 0) {
      *it = nullptr;
    } else {
      list_.erase(it);
    }
  }
  template <typename Call>
  void Tell(Call call) {
    ++telling_;
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Listener* l = list_[i]) call(*l);
    }
    if (--telling_ == 0) list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
  }

 private:
  std::vector<Listener*> list_;
  int telling_ = 0;
};

// The document's listeners. A listener may add or remove listeners (itself too)
// while it is being told something; the change applies from the next message.
// Listeners belong to one document object: a copy of a document starts with none,
// and assigning a document keeps the target's own.
class DocumentListeners {
 public:
  DocumentListeners();
  DocumentListeners(const DocumentListeners&) : DocumentListeners() {}
  DocumentListeners& operator=(const DocumentListeners&) { return *this; }

  void Add(DocumentListener* listener);
  void Add(ViewListener* listener);
  void Add(TableObserver* observer);
  void Remove(DocumentListener* listener);
  void Remove(ViewListener* listener);
  void Remove(TableObserver* observer);

  DocumentListener& changes() { return changes_; }
  ViewListener& view() { return view_; }

 private:
  class ChangeBroadcast final : public DocumentListener {
   public:
    ListenerList<DocumentListener> to;
    void BeforeRowChange(int row) override;
    void CellChanged(int row, int column) override;
    void RowInserted(int row) override;
    void RowRemoved(int row) override;
    void RowsExchanged(int a, int b) override;
    void RowIdentityMoved(int from, int to) override;
    void RowsReordered() override;
    void SortMarkChanged(int column, bool ascending) override;
    void DisplaySettingChanged(int code) override;
    void CoordinateFormChanged() override;
  };
  class ViewBroadcast final : public ViewListener {
   public:
    ListenerList<ViewListener> to;
    void RedrawRow(int row) override;
    void RedrawAll() override;
    void SuspendRedraw() override;
    void ResumeRedraw() override;
    void ShowRow(int row) override;
    void FitColumn(int column) override;
    void FitAllColumns() override;
  };

  ChangeBroadcast changes_;
  ViewBroadcast view_;
};

}  // namespace quill
