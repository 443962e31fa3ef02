/*
 * Checks that WriteRowChunks, which formats a table's rows through a RowFormatter and writes the
 * bytes to an OutputFile, gives the same result however the rows are split into chunks and spread
 * over workers. NumberRows is a formatter whose output is easy to predict, Expected builds that
 * output directly, and FailOnceFull makes the output fail for good past a chosen size. Separate
 * tests pin down the code returned for a failed write, the rethrow of a formatter's exception,
 * progress reports on the caller's thread, and byte-for-byte agreement of the text, KML and GPX
 * writers between chunked and one-go runs.
 */
#include "formats/row_chunk_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "formats/format_test_support.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/text_writer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

// The first field at the largest size_t gives the one-thread run that every chunked run in these
// tests is held against.
constexpr RowChunkOptions kOneThread{std::numeric_limits<std::size_t>::max()};

// Row values 0 to count-1 in order, so each row's value equals its place in the table.
std::vector<int> Rows(int count) {
  std::vector<int> rows(static_cast<std::size_t>(count));
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

// Writes "row;" for each row, leaving out the multiples of `skip_every`; throws at
// row `throw_at`.
class NumberRows final : public RowFormatter {
 public:
  NumberRows(int skip_every, int throw_at) : skip_every_(skip_every), throw_at_(throw_at) {}
  // Returns how many rows it wrote, not how many it saw, so skipped rows are left out of the count
  // the caller gets back.
  std::size_t AppendRows(std::span<const int> rows, ByteCursor& out) override {
    std::size_t count = 0;
    for (int row : rows) {
      // The throw comes before any byte of that row, so rows earlier in the same call stay written
      // in the cursor.
      if (row == throw_at_) throw std::runtime_error("formatter failed");
      // The skip_every_ > 0 test keeps the modulo away from zero; with the default 0 nothing is
      // skipped, and the default throw_at_ of -1 never matches because rows start at 0.
      if (skip_every_ > 0 && row % skip_every_ == 0) continue;
      out.Append(std::to_string(row) + ";");
      ++count;
    }
    return count;
  }

 private:
  int skip_every_, throw_at_;
};

MakeRowFormatter Numbers(int skip_every = 0, int throw_at = -1) {
  return [=] { return std::make_unique<NumberRows>(skip_every, throw_at); };
}

// Builds by hand the text NumberRows gives for rows 0 to count-1; count 11 with skip_every 5 gives
// 1;2;3;4;6;7;8;9;
std::string Expected(int count, int skip_every = 0) {
  std::string s;
  for (int row = 0; row < count; ++row) {
    if (skip_every == 0 || row % skip_every != 0) s += std::to_string(row) + ";";
  }
  return s;
}

// Counts the writes that still come after one failed.
class FailOnceFull final : public OutputFile {
 public:
  explicit FailOnceFull(std::size_t room) : room_(room) {}
  // A write that does not fit fails as a whole even if part of it would fit; room_ shrinks only on
  // success, and once failed_ is set every later call fails and is counted. With room 10, writes
  // of 6 and then 6 return true and then false.
  bool Write(const void*, std::size_t size) override {
    if (failed_) ++writes_after_failure;
    failed_ = failed_ || size > room_;
    if (failed_) return false;
    room_ -= size;
    return true;
  }
  int writes_after_failure = 0;

 private:
  std::size_t room_;
  bool failed_ = false;
};

TEST(RowChunkWriter, ChunksComeOutInTableOrderWhateverTheSplit) {
  struct Case {
    const char* what;
    int rows;
    RowChunkOptions options;
  };
  const Case cases[] = {
      {"one thread", 1000, kOneThread},
      {"chunks of one row on four workers", 300, {1, 1, 4}},
      {"a last chunk shorter than the rest", 1000, {1, 7, 3}},
      {"one chunk bigger than the table", 50, {1, 4096, 2}},
      {"more chunks than buffers, one worker", 1000, {1, 3, 1}},
      {"no rows", 0, {0, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> rows = Rows(c.rows);
    test::StringOutput out;
    std::size_t written = 99;
    // written starts at 99 so that the no-rows case proves the count is set to 0 rather than left
    // alone.
    EXPECT_EQ(WriteRowChunks(rows, out, nullptr, Numbers(5), &written, c.options), 0);
    EXPECT_EQ(out.bytes, Expected(c.rows, 5));
    // Row 0 is a multiple of 5, so (rows + 4) / 5 rows are skipped: 1000 rows give 1000 - 200 =
    // 800 written, 300 give 240, 50 give 40 and 0 give 0.
    EXPECT_EQ(written, static_cast<std::size_t>(c.rows - (c.rows + 4) / 5));
  }
}

TEST(RowChunkWriter, AFailedWriteStopsEverythingWith14221) {
  const std::vector<int> rows = Rows(5000);
  const std::size_t full = Expected(5000).size();
  for (const RowChunkOptions& options : {kOneThread, RowChunkOptions{1, 64, 3}}) {
    // Room 0 fails the first write, full / 2 fails midway and full - 1 fails only at the last
    // bytes; in each case no write may follow the failed one, even with several workers.
    for (std::size_t room : {std::size_t{0}, full / 2, full - 1}) {
      SCOPED_TRACE(room);
      FailOnceFull out(room);
      std::size_t written = 0;
      EXPECT_EQ(WriteRowChunks(rows, out, nullptr, Numbers(), &written, options), 14221);
      EXPECT_EQ(out.writes_after_failure, 0);
      EXPECT_LT(written, rows.size());
    }
  }
}

TEST(RowChunkWriter, AFormattersExceptionComesOutOnTheCallingThread) {
  const std::vector<int> rows = Rows(5000);
  for (const RowChunkOptions& options : {kOneThread, RowChunkOptions{1, 64, 3}}) {
    test::StringOutput out;
    // Row 2500 throws in the middle of the table; the same std::runtime_error must reach this call
    // in both runs, and a null count pointer is accepted.
    EXPECT_THROW(WriteRowChunks(rows, out, nullptr, Numbers(0, 2500), nullptr, options), std::runtime_error);
    // Less than the whole text reached the output, so the rows after the failing one were not all
    // written.
    EXPECT_LT(out.bytes.size(), Expected(5000).size());
  }
}

class PercentRecorder final : public quill::testing::RecordingStatus {
 public:
  // Called for each progress update; caller is taken when the recorder is built on the test's
  // thread, so a single call from any other thread sets on_other_thread for good.
  void ShowProgressBar(int percent) override {
    percents.push_back(percent);
    on_other_thread = on_other_thread || std::this_thread::get_id() != caller;
  }
  std::vector<int> percents;
  std::thread::id caller = std::this_thread::get_id();
  bool on_other_thread = false;
};

TEST(RowChunkWriter, ProgressRisesToTheEndOnTheCallingThread) {
  PercentRecorder status;
  Progress progress(&status);
  test::StringOutput out;
  ASSERT_EQ(WriteRowChunks(Rows(1000), out, &progress, Numbers(), nullptr, {1, 10, 3}), 0);
  ASSERT_FALSE(status.percents.empty());
  // Percentages may repeat but never fall, and the last one reported is 100.
  EXPECT_TRUE(std::is_sorted(status.percents.begin(), status.percents.end()));
  EXPECT_EQ(status.percents.back(), 100);
  EXPECT_FALSE(status.on_other_thread);
}

// A table with every kind of row the writers treat apart, repeated past the split.
Document AwkwardDocument(bool dms) {
  Document doc;
  doc.display.dms_format = dms;
  doc.display.compass_direction = dms;
  // Seven rows per round, 280 in all, so chunk boundaries fall at many places inside a round; dms
  // switches both the DMS and compass display settings so that both forms go through the chunked
  // path.
  for (int i = 0; i < 40; ++i) {
    test::AddRow(doc, u"Plain " + IntToU16(i), u"-3.7038", u"40.4168", u"+34 91 123", u"Centre");
    test::AddRow(doc, u"Comma, \"quoted\" & <tag>", u"2.29448", u"48.85837", u"", u"Paris, \"Champ\" 12345678");
    test::AddRow(doc, u"No place", u"", u"");
    test::AddRow(doc, u"Caf\u00E9 \u00C5land", u"180", u"-90", u"", u"Room 12");
    test::AddRow(doc, u"\u6771\u4EAC & \u00E9", u"+180.00000", u"1", u"\u00E9", u"<\u6771>");
    test::AddRow(doc, u"Clef \U0001D11E", u"-180", u"0.5", u"", u"\U0001D11E\"");
    test::AddRow(doc, std::u16string(255, u'x'), u"1", u"", u"", u"");
  }
  return doc;
}

using WriteFn = int (*)(const Document&, OutputFile&, const RowChunkOptions&);

std::string WriteWith(WriteFn write, const Document& doc, const RowChunkOptions& options) {
  test::StringOutput out;
  EXPECT_EQ(write(doc, out, options), 0);
  return out.bytes;
}

// F is fixed at compile time, so each instantiation has the WriteFn signature and fits the table
// below; TabText goes to the tab writer and every other format to the comma writer.
template <FileFormat F, TextEncoding E>
int Text(const Document& doc, OutputFile& out, const RowChunkOptions& options) {
  const FileType type{F, E};
  return F == FileFormat::TabText ? WriteTabText(doc, LoadMode::Save, out, type, nullptr, options)
                                  : WriteCommaText(doc, LoadMode::Save, out, type, nullptr, options);
}

TEST(RowChunkWriter, EveryWriterGivesTheSameBytesInChunksAsInOneGo) {
  const struct {
    const char* what;
    WriteFn write;
  } writers[] = {
      {"csv ansi", Text<FileFormat::Csv, TextEncoding::Ansi>},
      {"csv utf-8", Text<FileFormat::Csv, TextEncoding::Utf8>},
      {"asc unicode", Text<FileFormat::Asc, TextEncoding::Unicode>},
      {"poi ansi", Text<FileFormat::Poi, TextEncoding::Ansi>},
      {"tab ansi", Text<FileFormat::TabText, TextEncoding::Ansi>},
      {"tab utf-8", Text<FileFormat::TabText, TextEncoding::Utf8>},
      {"tab unicode", Text<FileFormat::TabText, TextEncoding::Unicode>},
      {"kml", [](const Document& d, OutputFile& o, const RowChunkOptions& c) {
         return WriteKml(d, LoadMode::Save, o, nullptr, nullptr, c);
       }},
      {"gpx", [](const Document& d, OutputFile& o, const RowChunkOptions& c) {
         return WriteGpx(d, LoadMode::Save, o, nullptr, c);
       }},
  };
  for (bool dms : {false, true}) {
    const Document doc = AwkwardDocument(dms);
    for (const auto& w : writers) {
      SCOPED_TRACE(std::string(w.what) + (dms ? " dms" : ""));
      // The one-thread output is the reference that both chunked option sets must match byte for
      // byte.
      const std::string whole = WriteWith(w.write, doc, kOneThread);
      EXPECT_EQ(WriteWith(w.write, doc, {1, 5, 3}), whole);
      EXPECT_EQ(WriteWith(w.write, doc, {1, 64, 2}), whole);
    }
  }
}

TEST(RowChunkWriter, KmlCountsThePlacemarksOfEveryChunk) {
  const Document doc = AwkwardDocument(false);
  for (const RowChunkOptions& options : {kOneThread, RowChunkOptions{1, 5, 3}}) {
    test::StringOutput out;
    int placemarks = 0;
    ASSERT_EQ(WriteKml(doc, LoadMode::Save, out, nullptr, &placemarks, options), 0);
    EXPECT_EQ(placemarks, 40 * 5);  // the rows without both coordinates give none
  }
}

// The lines that leave the direct path (code page, surrogates) come out as the
// whole-line conversion gives them.
TEST(RowChunkWriter, LinesWithCharactersBeyondTheEncodingKeepTheirBytes) {
  Document doc;
  test::AddRow(doc, u"\u00C5 \"\u20AC\"", u"1", u"2", u"", u"\U0001D11E & \u6771");
  test::StringOutput ansi, utf8, kml, gpx;
  ASSERT_EQ(WriteCommaText(doc, LoadMode::Save, ansi, {FileFormat::Csv, TextEncoding::Ansi}), 0);
  // The character outside the BMP is a surrogate pair and comes out as two question marks in ANSI,
  // the CJK character as one, and each quote inside the quoted field is doubled.
  EXPECT_EQ(ansi.bytes, "1.00000,2.00000,\"\xC5 \"\"\x80\"\"\",?? & ?\r\n");
  ASSERT_EQ(WriteCommaText(doc, LoadMode::Save, utf8, {FileFormat::Csv, TextEncoding::Utf8}), 0);
  EXPECT_EQ(utf8.bytes,
            "\xEF\xBB\xBF"
            "1.00000,2.00000,\"\xC3\x85 \"\"\xE2\x82\xAC\"\"\",\xF0\x9D\x84\x9E & \xE6\x9D\xB1\r\n");
  ASSERT_EQ(WriteKml(doc, LoadMode::Save, kml), 0);
  // KML turns quotes and the ampersand into entities and starts the description with a line break,
  // while the characters keep the same bytes as in the UTF-8 CSV above.
  EXPECT_NE(kml.bytes.find("<name>\xC3\x85 &quot;\xE2\x82\xAC&quot;</name><description>\n"
                           "\xF0\x9D\x84\x9E &amp; \xE6\x9D\xB1</description>"),
            std::string::npos);
  ASSERT_EQ(WriteGpx(doc, LoadMode::Save, gpx), 0);
  EXPECT_NE(gpx.bytes.find("\xF0\x9D\x84\x9E &amp; \xE6\x9D\xB1"), std::string::npos);
}

}  // namespace
}  // namespace quill
