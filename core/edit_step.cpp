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
  // Replaying never outlives a command: later edits must be recorded again. A
  // command cut short by an exception leaves what it did as a step of its own.
  const bool unwinding = std::uncaught_exceptions() > exceptions_at_start_;
  if (unwinding || doc_.journal.state() == JournalState::Replaying) doc_.journal.SetState(JournalState::NewStep);
  if (hold_redraw_) doc_.view().ResumeRedraw();
}

}  // namespace quill
