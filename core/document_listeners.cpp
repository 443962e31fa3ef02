#include "core/document_listeners.h"

#include <algorithm>

namespace quill {

namespace {

// Tells each listener in turn. The list is copied first only when it holds more than
// one listener, so that one removing another mid-way cannot skip or repeat anyone;
// the common case (one listener) costs no copy.
template <typename Listener, typename Call>
void Tell(const std::vector<Listener*>& to, Call call) {
  if (to.size() == 1) {
    call(*to.front());
    return;
  }
  if (to.empty()) return;
  const std::vector<Listener*> now = to;
  for (Listener* l : now) {
    if (std::find(to.begin(), to.end(), l) != to.end()) call(*l);
  }
}

template <typename Listener>
void AddOnce(std::vector<Listener*>& to, Listener* l) {
  if (l && std::find(to.begin(), to.end(), l) == to.end()) to.push_back(l);
}

template <typename Listener>
void RemoveFrom(std::vector<Listener*>& to, Listener* l) {
  to.erase(std::remove(to.begin(), to.end(), l), to.end());
}

}  // namespace

DocumentListeners::DocumentListeners() = default;

void DocumentListeners::Add(DocumentListener* listener) { AddOnce(changes_.to, listener); }
void DocumentListeners::Add(ViewListener* listener) { AddOnce(view_.to, listener); }
void DocumentListeners::Add(TableObserver* observer) {
  Add(static_cast<DocumentListener*>(observer));
  Add(static_cast<ViewListener*>(observer));
}
void DocumentListeners::Remove(DocumentListener* listener) { RemoveFrom(changes_.to, listener); }
void DocumentListeners::Remove(ViewListener* listener) { RemoveFrom(view_.to, listener); }
void DocumentListeners::Remove(TableObserver* observer) {
  Remove(static_cast<DocumentListener*>(observer));
  Remove(static_cast<ViewListener*>(observer));
}

#define QUILL_TELL(Class, Method, Params, Args) \
  void DocumentListeners::Class::Method Params { Tell(to, [&](auto& l) { l.Method Args; }); }

QUILL_TELL(ChangeBroadcast, BeforeRowChange, (int row), (row))
QUILL_TELL(ChangeBroadcast, CellChanged, (int row, int column), (row, column))
QUILL_TELL(ChangeBroadcast, RowInserted, (int row), (row))
QUILL_TELL(ChangeBroadcast, RowRemoved, (int row), (row))
QUILL_TELL(ChangeBroadcast, RowsExchanged, (int a, int b), (a, b))
QUILL_TELL(ChangeBroadcast, RowIdentityMoved, (int from, int to_row), (from, to_row))
QUILL_TELL(ChangeBroadcast, RowsReordered, (), ())
QUILL_TELL(ChangeBroadcast, SortMarkChanged, (int column, bool ascending), (column, ascending))
QUILL_TELL(ChangeBroadcast, DisplaySettingChanged, (int code), (code))
QUILL_TELL(ChangeBroadcast, CoordinateFormChanged, (), ())
QUILL_TELL(ViewBroadcast, RedrawRow, (int row), (row))
QUILL_TELL(ViewBroadcast, RedrawAll, (), ())
QUILL_TELL(ViewBroadcast, SuspendRedraw, (), ())
QUILL_TELL(ViewBroadcast, ResumeRedraw, (), ())
QUILL_TELL(ViewBroadcast, ShowRow, (int row), (row))
QUILL_TELL(ViewBroadcast, FitColumn, (int column), (column))
QUILL_TELL(ViewBroadcast, FitAllColumns, (), ())

#undef QUILL_TELL

}  // namespace quill
