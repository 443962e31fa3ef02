#include "core/edit_step.h"

namespace quill {

EditStep::EditStep(Document& doc, Journal journal, Redraw redraw)
    : doc_(doc),
      busy_(doc.busy),
      hold_redraw_(redraw == Redraw::Hold),
      exceptions_at_start_(std::uncaught_exceptions()) {
  if (journal == Journal::NewStep) doc_.journal.SetState(JournalState::NewStep);
  if (hold_redraw_) doc_.view().SuspendRedraw();
}

EditStep::~EditStep() {
  // A command cut short by an exception leaves what it did as a step of its own, and
  // a read cut short must not leave later edits unrecorded. A command that ends
  // normally leaves the journal as it set it (an undone move stays Replaying until
  // the next command).
  if (std::uncaught_exceptions() > exceptions_at_start_) doc_.journal.SetState(JournalState::NewStep);
  if (hold_redraw_) doc_.view().ResumeRedraw();
}

}  // namespace quill
