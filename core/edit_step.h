#pragma once
// A command's hold on the document for as long as it runs: it opens the command's
// undo step, holds the busy counter up and keeps the views from redrawing. All three
// come back when it ends, also when the command is left by an exception (memory
// running out in the middle of a long read), so that no view stays frozen and no
// read cut short leaves the journal in its replay state.
#include <exception>

#include "core/document.h"

namespace quill {

class EditStep {
 public:
  enum class Journal {
    NewStep,  // what the command changes is one undo step
    Keep,     // the command sets the journal state itself (reads, parked inserts)
  };
  enum class Redraw { Hold, Keep };

  explicit EditStep(Document& doc, Journal journal = Journal::NewStep, Redraw redraw = Redraw::Hold);
  ~EditStep();
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;

 private:
  Document& doc_;
  BusyScope busy_;
  bool hold_redraw_;
  int exceptions_at_start_;
};

}  // namespace quill
