// Reads and writes that run out of memory, and the automatic save while another
// save or import is running: the document must stay whole and usable, the views must
// redraw again, and no file may be damaged.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "core/undo_redo.h"
#include "formats/file_dispatch.h"
#include "support/scripted_platform.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using namespace quill::testing;

constexpr int kMsgOutOfMemory = 14218;

// A status bar whose message pump runs `during_pump` at the nth plain pump (the ones
// progress makes while a file is read or written).
class PumpingStatus : public RecordingStatus {
 public:
  int pumps = 0;
  int at = -1;
  std::function<void()> during_pump;
  bool PumpMessages(bool test_esc) override {
    if (!test_esc && pumps++ == at && during_pump) during_pump();
    return RecordingStatus::PumpMessages(test_esc);
  }
};

std::vector<std::string> NamesOf(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Row " + std::to_string(i));
  return names;
}

std::string CsvOf(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "1.5,2.5,\"Row " + std::to_string(i) + "\"\r\n";
  return text;
}

int Count(const std::vector<std::string>& events, const std::string& what) {
  return static_cast<int>(std::count(events.begin(), events.end(), what));
}

class FileRoadMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { doc.listeners.Add(&seen); }
  // Every hold on redrawing was let go, nothing is busy, and edits record again.
  void ExpectDocumentUsable() {
    EXPECT_EQ(Count(seen.events, "suspend"), Count(seen.events, "resume"));
    EXPECT_FALSE(doc.busy.busy());
    EXPECT_NE(doc.journal.state(), JournalState::Replaying);
  }
  void ThrowAtPump(int n) {
    status.at = n;
    status.during_pump = [] { throw std::bad_alloc(); };
  }

  ScratchFolder dir;
  Document doc;
  OpenFileState state;
  FileOptions options;
  ScriptedPrompter prompter;
  ScriptedChooser chooser;
  PumpingStatus status;
  RecordingObserver seen;
  FileDispatch files{doc, state, options, {&prompter, &chooser, &status, nullptr}};
};

// Text is read on one thread; a large .ov2 file also on a second one, which must be
// stopped and joined on the way out.
TEST_F(FileRoadMemoryTest, OpenThatRunsOutOfMemoryLeavesANewDocument) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {{"big.csv", CsvOf(3000)}, {"big.ov2", Ov2Of(NamesOf(60000))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir / c.file, c.bytes);
    status.pumps = 0;
    ThrowAtPump(3);
    EXPECT_FALSE(files.OpenPath(dir.U(c.file)));
    ASSERT_EQ(prompter.ids().back(), kMsgOutOfMemory);
    EXPECT_EQ(prompter.asked.back().arg.substr(0, 3), u"big");
    EXPECT_EQ(doc.table.RowCount(), 0);
    EXPECT_TRUE(state.path.empty());
    ExpectDocumentUsable();
  }
}

TEST_F(FileRoadMemoryTest, ImportThatRunsOutOfMemoryIsOneStepThatUndoTakesBack) {
  WriteBytes(dir / "base.ov2", Ov2Of({"Kept"}));
  ASSERT_TRUE(files.OpenPath(dir.U("base.ov2")));
  WriteBytes(dir / "more.csv", CsvOf(3000));
  ThrowAtPump(status.pumps + 3);
  chooser.answers.push_back(FileDialogAnswer{6, dir.U("more.csv")});
  EXPECT_FALSE(files.Import());
  EXPECT_EQ(prompter.ids().back(), kMsgOutOfMemory);
  EXPECT_GT(doc.table.RowCount(), 1);
  ExpectDocumentUsable();
  UndoCommand(doc);
  ASSERT_EQ(doc.table.RowCount(), 1);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"Kept");
}

TEST_F(FileRoadMemoryTest, SaveThatRunsOutOfMemoryKeepsTheOldFile) {
  WriteBytes(dir / "a.ov2", Ov2Of(NamesOf(3000)));
  ASSERT_TRUE(files.OpenPath(dir.U("a.ov2")));
  const std::string before = ReadBytes(dir / "a.ov2");
  doc.modified = true;
  for (bool optimise : {false, true}) {
    options.optimise_poi = optimise;
    ThrowAtPump(status.pumps + 2);
    EXPECT_FALSE(files.Save());
    EXPECT_EQ(prompter.ids().back(), kMsgOutOfMemory);
    EXPECT_EQ(ReadBytes(dir / "a.ov2"), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ov2"});  // no temporary file left
    EXPECT_TRUE(doc.modified);
    ExpectDocumentUsable();
  }
}

// The automatic save's timer fires while an export pumps messages: it must not write
// the document's own file in the middle, and must still save once the export is done.
TEST_F(FileRoadMemoryTest, AutomaticSaveWaitsForTheRunningCommand) {
  options.backup_file = true;
  WriteBytes(dir / "own.ov2", Ov2Of(NamesOf(3000)));
  ASSERT_TRUE(files.OpenPath(dir.U("own.ov2")));
  doc.table.SelectAll(true);
  doc.modified = true;
  const std::string before = ReadBytes(dir / "own.ov2");
  bool saved_during = true;
  status.at = status.pumps + 2;
  status.during_pump = [&] {
    saved_during = files.AutosaveTick();
    EXPECT_EQ(ReadBytes(dir / "own.ov2"), before);
  };
  chooser.answers.push_back(FileDialogAnswer{1, dir.U("copy.ov2")});
  ASSERT_TRUE(files.Export());
  EXPECT_FALSE(saved_during);
  EXPECT_TRUE(doc.modified);
  EXPECT_TRUE(files.AutosaveTick());
  EXPECT_FALSE(doc.modified);
}

}  // namespace
}  // namespace quill
