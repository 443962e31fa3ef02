// A command's hold on the document comes back however the command ends.
#include "core/edit_step.h"

#include <gtest/gtest.h>

#include <new>

#include "support/recording_observer.h"

namespace quill {
namespace {

// EditStep's constructor puts the journal in NewStep, marks the document busy and suspends
// redrawing; leaving its scope resumes redrawing and clears busy. After a normal end, whatever
// journal state the command left stays. After an exception, the state goes back to NewStep.
TEST(EditStepTest, HoldsAndGivesBackRedrawingBusyAndJournal) {
  struct Case {
    const char* name;
    bool throws;
    JournalState left_by_command;
    JournalState after;
  };
  const Case cases[] = {
      {"finished edit", false, JournalState::Recording, JournalState::Recording},
      {"finished undo", false, JournalState::Replaying, JournalState::Replaying},
      {"read out of memory", true, JournalState::Replaying, JournalState::NewStep},
      {"edit out of memory", true, JournalState::Recording, JournalState::NewStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    testing::RecordingObserver seen;
    doc.listeners.Add(&seen);
    try {
      // The step lives only inside the try block, so during unwinding its destructor runs before
      // the catch handler.
      EditStep step(doc);
      EXPECT_EQ(doc.journal.state(), JournalState::NewStep);
      EXPECT_TRUE(doc.busy.busy());
      doc.journal.SetState(c.left_by_command);
      if (c.throws) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    // Exactly one suspend and one resume are heard, whether the scope ends normally or by the
    // exception.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"suspend", "resume"}));
    EXPECT_FALSE(doc.busy.busy());
    EXPECT_EQ(doc.journal.state(), c.after);
  }
}

}  // namespace
}  // namespace quill
