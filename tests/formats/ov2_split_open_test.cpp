// Opening a large .ov2 file makes rows on a second thread: the document, the verdict,
// the observer's notifications and the progress must be those of the one-thread read.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <thread>

#include "core/progress.h"
#include "formats/tomtom_code.h"
#include "ov2_test_support.h"

namespace quill::ov2_test {
namespace {

// Records every notification and progress step, and whether any came from a thread
// other than the reader's.
class Recorder : public TableObserver, public StatusSink {
 public:
  enum Kind { kInsert, kCell, kRedraw, kProgress };
  void RowInserted(int row) override { Log(kInsert, row); }
  void CellChanged(int row, int column) override { Log(kCell, row, column); }
  void RedrawRow(int row) override { Log(kRedraw, row); }
  void ShowProgressBar(int percent) override { Log(kProgress, percent); }
  void ShowStatusText(std::u16string_view) override {}
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  bool PumpMessages(bool) override { return false; }

  std::vector<std::array<int, 3>> events;
  bool other_thread = false;

 private:
  // The thread id is compared with that of the thread that built the recorder. Read builds it on
  // the thread that calls ReadOv2, so any notification or progress step made from the second
  // thread sets other_thread.
  void Log(Kind kind, int a, int b = -1) {
    other_thread |= std::this_thread::get_id() != reader_;
    events.push_back({kind, a, b});
  }
  std::thread::id reader_ = std::this_thread::get_id();
};

// The ending is written after the 12000 records. Every ending except None and CompressedRecord
// must make the one-thread read return a message, as the test asserts.
enum class Ending { None, DamagedRecord, UnknownType, ShortTail, CameraRecord, CompressedRecord };

// Twelve thousand records (several pieces of work per thread) of every kind the split reads:
// names with control, Latin-1 and device-coded wide characters, names that clean
// away, phones, comments (some cut), deleted and skipper records, coordinates out of
// range; then the ending, with a few more rows after it.
ByteVector GeneratedFile(bool mark, Ending ending, unsigned seed) {
  // A fixed seed per case means that both reads of a case see identical bytes.
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::u16string wide_chars = u"aZ 09>|\tÉñ\u0416\u4E2D\u00A0\u3000-+#";
  Bytes file;
  if (mark) file.u8(100).u32(21).str("QuillmapMark\x01\x02\x03\x04");
  auto coordinate = [&](int limit) {
    // One coordinate in twenty is INT32_MAX, past every range, so its cell stays empty; the others
    // fall in [-limit, limit).
    return pick(20) == 0 ? std::numeric_limits<std::int32_t>::max() : pick(2 * limit) - limit;
  };
  auto comment = [&]() {
    std::u16string text;
    const int kind = pick(8);
    if (kind == 0) text.assign(300, u'c');
    if (kind == 1) text = u" note\twith \u0416 ";
    if (kind == 2) text = u"\u200E";
    return text;
  };
  for (int i = 0; i < 12000; ++i) {
    const int kind = pick(100);
    if (kind < 5) {
      // Deleted records are 5 to 24 bytes long, with random bytes after the header.
      const std::uint32_t length = 5 + static_cast<std::uint32_t>(pick(20));
      file.u8(0).u32(length);
      for (std::uint32_t k = 5; k < length; ++k) file.u8(static_cast<unsigned>(pick(256)));
    } else if (kind < 8) {
      file.add(Skipper(21, coordinate(18000000), coordinate(9000000), coordinate(18000000), coordinate(9000000)));
    } else if (kind < 16) {
      std::u16string codes;
      for (int k = pick(12); k > 0; --k) codes.push_back(CharToTomTomCode(wide_chars[pick(int(wide_chars.size()))]));
      const std::u16string note = comment();
      // The 17 is the 13 header bytes, the two '>' bytes and the two-byte zero after the codes.
      file.u8(2)
          .u32(static_cast<std::uint32_t>(17 + 2 * codes.size() + 2 * note.size()))
          .i32(coordinate(18000000))
          .i32(coordinate(9000000))
          .str(">>")
          .wide(codes)
          .u16(0)
          .wide(note);
    } else {
      std::string name;
      const int shape = pick(10);
      if (shape == 0) name = "   ";
      else if (shape == 1) name = "\t|>";
      else
        for (int k = 1 + pick(30); k > 0; --k) name.push_back(static_cast<char>(1 + pick(255)));
      if (pick(3) == 0) name += ">+34 91 " + std::to_string(pick(100000)) + (pick(4) == 0 ? " ext\x01" : "");
      file.add(SimpleRecord(coordinate(18000000), coordinate(9000000), name, comment()));
    }
  }
  switch (ending) {
    case Ending::None: break;
    case Ending::DamagedRecord: file.u8(2).u32(10).i32(0).u8(0); break;
    case Ending::UnknownType: file.u8(7).u32(5); break;
    // Three bytes are fewer than a record header. This case returns at once, so no rows follow it.
    case Ending::ShortTail: file.u8(2).u8(0).u8(0); return file;
    case Ending::CameraRecord: file.u8(30).u8(0x81).i32(100).i32(200).u8(10); break;
    case Ending::CompressedRecord: file.u8(23).u8(1).u24(5).u24(8000010).str("c"); break;
  }
  // The three rows after the ending show where reading stops: they appear only when the ending
  // lets reading go on.
  for (int i = 0; i < 3; ++i) file.add(SimpleRecord(i, i, "after"));
  return file;
}

// Everything the test compares between the one-thread and the split read.
struct Opened {
  int error = 0;
  bool split = false;
  std::vector<std::u16string> cells;  // row by row
  DocumentKind kind = DocumentKind::Plain;
  bool compact = false;
  MarkRecord mark{};
  std::vector<std::array<int, 3>> events;
};

struct SplitCase {
  const char* what;
  Ending ending;
  bool mark = false;
  bool dms = false;
  bool compass = false;
  DocumentKind kind = DocumentKind::Plain;
  bool check_name = false;
  LoadMode mode = LoadMode::Open;
  bool split = true;  // whether the second thread may be used
};

// This gives gtest a readable name for each case in its failure output.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

// min_rows becomes split_open_min_rows: SIZE_MAX keeps the read on one thread, and 1 lets any file
// split. The journal state follows the mode, as OpenBytes does for an open.
Opened Read(const SplitCase& c, const ByteVector& bytes, std::size_t min_rows) {
  Recorder recorder;
  Document doc;
  doc.display.dms_format = c.dms;
  doc.display.compass_direction = c.compass;
  doc.display.check_name = c.check_name;
  doc.listeners.Add(&recorder);
  ResetDocument(doc);
  doc.kind = c.kind;
  doc.journal.SetState(c.mode == LoadMode::Open ? JournalState::Replaying : JournalState::NewStep);
  Progress progress(&recorder);
  progress.SetOperation(c.mode, false);
  LoadContext ctx(doc, c.mode);
  ctx.progress = &progress;
  ctx.split_open_min_rows = min_rows;
  Opened out;
  out.error = ReadOv2(ctx, bytes);
  EXPECT_FALSE(recorder.other_thread);
  // rows_made_ahead tells whether the second thread was used.
  out.split = ctx.rows_made_ahead;
  for (int row = 0; row < doc.table.RowCount(); ++row)
    for (int column = 0; column < kColumnCount; ++column) out.cells.push_back(doc.table.GetCell(row, column));
  out.kind = doc.kind;
  out.compact = doc.compact_records;
  out.mark = doc.mark_record;
  out.events = std::move(recorder.events);
  return out;
}

class Ov2SplitOpenTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Ov2SplitOpenTest, GivesWhatOneThreadGives) {
  const SplitCase& c = GetParam();
  const ByteVector file = GeneratedFile(c.mark, c.ending, static_cast<unsigned>(c.ending) + 1);
  const Opened one = Read(c, file, std::numeric_limits<std::size_t>::max());
  const Opened two = Read(c, file, 1);
  EXPECT_FALSE(one.split);
  EXPECT_EQ(two.split, c.split);
  EXPECT_EQ(two.error, one.error);
  EXPECT_EQ(one.error != 0, c.ending != Ending::None && c.ending != Ending::CompressedRecord);
  // At least 8000 of the twelve thousand records must become rows, so that the comparison covers
  // real work.
  EXPECT_GT(one.cells.size(), 8000u * kColumnCount);
  EXPECT_TRUE(two.cells == one.cells);
  EXPECT_EQ(two.kind, one.kind);
  EXPECT_EQ(two.compact, one.compact);
  EXPECT_EQ(two.mark, one.mark);
  EXPECT_TRUE(two.events == one.events);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Ov2SplitOpenTest,
    ::testing::Values(SplitCase{.what = "whole_file", .ending = Ending::None, .mark = true},
                      SplitCase{.what = "damaged_record_late", .ending = Ending::DamagedRecord},
                      SplitCase{.what = "unknown_type_late", .ending = Ending::UnknownType, .mark = true, .dms = true},
                      SplitCase{.what = "short_tail", .ending = Ending::ShortTail, .compass = true},
                      SplitCase{.what = "phonebook_kind", .ending = Ending::None, .kind = DocumentKind::Phonebook},
                      // Where the split cannot promise the same result it is not used.
                      SplitCase{.what = "camera_after_run", .ending = Ending::CameraRecord, .split = false},
                      SplitCase{.what = "compressed_after_run", .ending = Ending::CompressedRecord, .split = false},
                      SplitCase{.what = "check_name", .ending = Ending::None, .check_name = true, .split = false},
                      SplitCase{.what = "import", .ending = Ending::None, .mode = LoadMode::Import, .split = false}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quill::ov2_test
