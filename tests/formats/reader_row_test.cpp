/*
 * Runs the CSV, ASC, tab-text, GPX and KML readers over the same records twice: once as an open
 * with the journal replaying, and once as an import with the journal on a new step. Both reads
 * must give identical rows and identical observer events. Readers share the Reader signature, and
 * Text adapts the readers that also take a FileType. A second test checks that an ASC phone field
 * wins over a phone carried in the name after '>'.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/gpx_reader.h"
#include "formats/kml_reader.h"
#include "formats/text_reader.h"
#include "support/platform_stubs.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;

using Reader = std::function<int(LoadContext&, ByteSpan)>;

// One case: a label for the trace, the reader, its input bytes and the row count an open must
// give.
struct ReaderSample {
  const char* what;
  Reader read;
  std::string bytes;
  int rows;
};

// Each call builds a new FileType from the format, so a reader that changes its type cannot affect
// the next read.
Reader Text(int (*read)(LoadContext&, ByteSpan, FileType&), FileFormat format) {
  return [read, format](LoadContext& ctx, ByteSpan bytes) {
    FileType type{format};
    return read(ctx, bytes, type);
  };
}

const std::string kGpxHead = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";

// Records that set every cell, none, or one twice (an .asc name carrying a phone
// beside a phone field), in every reader that gathers a row's cells first.
std::vector<ReaderSample> Samples() {
  return {
      {"csv", Text(ReadCommaText, FileFormat::Csv),
       "1.5,2.5,Name A,Remark,+34 600\r\n-3.70379,40.41678,\"Quoted, name\",,\r\nx,y,Bad coords,note 12345678\r\n", 3},
      {"asc", Text(ReadCommaText, FileFormat::Asc),
       "2.1,41.3,\"Bar>+34 93 111\",\"Comment\",\"+34 93 222\"\r\n2.2,41.4,\"Solo>555 1234\",\"Nota 12\"\r\n", 2},
      {"tab", Text(ReadTabText, FileFormat::TabText),
       "Casa\t40.1\t-3.5\t+34 600 111\tNota\r\nSin coords\tabc\t\t\t\r\nComa\t40,25\t-3,75\t\t\r\n", 3},
      {"gpx", ReadGpx,
       kGpxHead + "<wpt lat=\"40.5\" lon=\"-3.25\"><name>Uno &amp; dos</name><cmt>+34 91 000</cmt>"
                  "<desc>Abierto</desc></wpt>\n<wpt lat=\" 41,5 \" lon=\"2,125\"><cmt>Una nota</cmt></wpt>\n"
                  "<wpt lat=\"1\" lon=\"2\"><name>Garmin</name><extensions><gpxx:WaypointExtension>"
                  "<gpxx:PhoneNumber>555 12 34</gpxx:PhoneNumber><gpxx:Address><gpxx:City>Lugo</gpxx:City>"
                  "</gpxx:Address></gpxx:WaypointExtension></extensions></wpt>\n</gpx>\n",
       3},
      {"kml", ReadKml,
       "<kml><Document><Placemark><name>Casa</name><description>+34 600\nNota</description>"
       "<Point><coordinates>-3.5,40.25,0</coordinates></Point></Placemark>"
       "<Placemark><description><![CDATA[Texto<br>libre]]></description>"
       "<Point><coordinates> 2.5 , 41 </coordinates></Point></Placemark>"
       "<Placemark><name>Lejos</name><Point><coordinates>500,0</coordinates></Point></Placemark>"
       "</Document></kml>",
       3},
  };
}

// Drops every event whose text starts with "before" (rfind at position 0), so only the remaining
// events are compared between the two reads.
std::vector<std::string> RowAndCellEvents(const testing::RecordingObserver& seen) {
  std::vector<std::string> kept;
  for (const std::string& e : seen.events)
    if (e.rfind("before", 0) != 0) kept.push_back(e);
  return kept;
}

// An open stores each row's cells in one step; an import sets them one by one
// through the journal. Both must give the same cells and tell the observer the same.
TEST(ReaderRow, OpenInOneStepMatchesCellByCell) {
  struct Display {
    bool dms, compass;
  };
  // Five samples times three display settings times two document kinds give 30 cases, and
  // SCOPED_TRACE names each one.
  for (const ReaderSample& sample : Samples()) {
    for (const Display d : {Display{false, false}, Display{true, false}, Display{false, true}}) {
      for (const DocumentKind kind : {DocumentKind::Plain, DocumentKind::Phonebook}) {
        SCOPED_TRACE(std::string(sample.what) + " dms " + std::to_string(d.dms) + " compass " +
                     std::to_string(d.compass) + " kind " + std::to_string(static_cast<int>(kind)));
        testing::RecordingObserver open_log, import_log;
        Document opened, imported;
        for (Document* doc : {&opened, &imported}) {
          doc->display.dms_format = d.dms;
          doc->display.compass_direction = d.compass;
          doc->kind = kind;
        }
        opened.listeners.Add(&open_log);
        // The open runs with the journal replaying and the import with a new step, so both paths
        // are exercised with the same clock and settings.
        opened.journal.SetState(JournalState::Replaying);
        // Nameless records are named after the time: both reads see the same.
        testing::FixedClock clock;
        LoadContext open_ctx(opened, LoadMode::Open);
        open_ctx.clock = &clock;
        ASSERT_EQ(sample.read(open_ctx, Bytes(sample.bytes)), 0);

        imported.listeners.Add(&import_log);
        imported.journal.SetState(JournalState::NewStep);
        LoadContext import_ctx(imported, LoadMode::Import);
        import_ctx.clock = &clock;
        ASSERT_EQ(sample.read(import_ctx, Bytes(sample.bytes)), 0);

        EXPECT_EQ(AllRows(opened), AllRows(imported));
        // Only the opened count is checked, and the row equality above carries it over to the
        // import.
        EXPECT_EQ(opened.table.RowCount(), sample.rows);
        EXPECT_EQ(RowAndCellEvents(open_log), RowAndCellEvents(import_log));
      }
    }
  }
}

TEST(ReaderRow, AscPhoneFieldWinsOverThePhoneInTheName) {
  Document doc;
  doc.journal.SetState(JournalState::Replaying);
  // No mode is given here, so the context takes its default.
  LoadContext ctx(doc);
  FileType type{FileFormat::Asc};
  ASSERT_EQ(ReadCommaText(ctx, Bytes("2.1,41.3,\"Bar>+34 93 111\",\"Comment\",\"+34 93 222\"\r\n"), type), 0);
  ASSERT_EQ(doc.table.RowCount(), 1);
  // The name keeps only the text before '>', and the phone column takes the fifth field rather
  // than the phone found in the name.
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"Bar");
  EXPECT_EQ(doc.table.GetCell(0, kColPhone), u"+34 93 222");
}

}  // namespace
}  // namespace quill
