/*
 * Registers listeners with the two broadcasts and passes each notification on to them. A
 * TableObserver is both kinds, so adding or removing one touches both lists. One macro generates
 * every broadcast method. Each forwards its arguments to the registered listeners through
 * ListenerList::Tell, which copes with the list changing during the call.
 */
#include "core/document_listeners.h"

namespace quill {

DocumentListeners::DocumentListeners() = default;

void DocumentListeners::Add(DocumentListener* listener) { changes_.to.Add(listener); }
void DocumentListeners::Add(ViewListener* listener) { view_.to.Add(listener); }
void DocumentListeners::Add(TableObserver* observer) {
  // The casts select the single-kind overloads; without them the call would resolve to this
  // overload again and recurse.
  Add(static_cast<DocumentListener*>(observer));
  Add(static_cast<ViewListener*>(observer));
}
void DocumentListeners::Remove(DocumentListener* listener) { changes_.to.Remove(listener); }
void DocumentListeners::Remove(ViewListener* listener) { view_.to.Remove(listener); }
void DocumentListeners::Remove(TableObserver* observer) {
  Remove(static_cast<DocumentListener*>(observer));
  Remove(static_cast<ViewListener*>(observer));
}

// Each use defines Class::Method with Params and calls l.Method Args on every listener; the lambda
// captures the arguments by reference, and Tell uses them only during the call.
#define QUILL_TELL(Class, Method, Params, Args) \
  void DocumentListeners::Class::Method Params { to.Tell([&](auto& l) { l.Method Args; }); }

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
