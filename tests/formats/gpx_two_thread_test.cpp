#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/gpx_reader.h"
#include "support/recording_observer.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;

// Waypoints of every shape the reader knows, one of them replaced by `odd`.
std::string GpxWith(int odd_at, const std::string& odd) {
  std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    if (i == odd_at) {
      gpx += odd;
    } else if (i % 4 == 0) {
      gpx += "<wpt lat=\"4" + n + ".5\" lon=\"-3.25\"><name>Uno " + n + "</name><cmt>+34 91 " + n +
             "</cmt><desc>Abierto</desc></wpt>\n";
    } else if (i % 4 == 1) {
      gpx += "<wpt lat=\"1" + n + ",5\" lon=\"2\"><cmt>Sin nombre</cmt></wpt>\n";
    } else if (i % 4 == 2) {
      gpx += "<wpt lon='" + n + "' lat='1'><name>G" + n +
             "</name><extensions><gpxx:WaypointExtension><gpxx:PhoneNumber>555 " + n +
             "</gpxx:PhoneNumber><gpxx:Address><gpxx:City>Lugo</gpxx:City></gpxx:Address>"
             "</gpxx:WaypointExtension></extensions></wpt>\n";
    } else {
      gpx += "<wptx/><wpt lat=\"0\" lon=\"0\"/>\n<wpt lat=\"1\" lon=\"1\"><name>  </name></wpt>\n";
    }
  }
  return gpx + "</gpx>\n";
}

struct ReadResult {
  int error = 0;
  std::size_t error_line = 0;
  bool made_ahead = false;
  std::vector<test::Cells> rows;
  std::vector<std::string> events;
};

ReadResult Open(const std::string& bytes, std::size_t split_min_rows) {
  Document doc;
  testing::RecordingObserver seen;
  doc.listeners.Add(&seen);
  doc.journal.SetState(JournalState::Replaying);
  LoadContext ctx(doc);
  ctx.split_open_min_rows = split_min_rows;
  ReadResult out;
  out.error = ReadGpx(ctx, Bytes(bytes));
  out.error_line = ctx.error_line;
  out.made_ahead = ctx.rows_made_ahead;
  out.rows = AllRows(doc);
  out.events = seen.events;
  doc.listeners.Remove(&seen);
  return out;
}

// A second thread reads from about the middle. Wherever the middle falls (in a
// waypoint, in a CDATA section that quotes waypoints, before a waypoint inside
// another that one thread never sees, before a broken one), the
// rows, the message, its line and what the observer hears are those of one thread.
TEST(GpxTwoThreadRead, GivesWhatOneThreadGives) {
  const std::string odd_ones[] = {
      "<wpt lat=\"2\" lon=\"3\"><name>Cita</name><desc><![CDATA[<wpt lat=\"9\" lon=\"9\"><name>Falso</name>"
      "</wpt>\n<wpt lat=\"8\" lon=\"8\"><name>Otro</name></wpt>]]></desc></wpt>\n",
      "<wpt lat=\"2\" lon=\"3\"><name>Fuera</name><desc>" + std::string(400, 'x') +
          "</desc><wpt lat=\"5\" lon=\"5\"><name>Dentro</name></wpt>\n",
      "<wpt lat=\"2\" lon=\"3\"><name>Roto</wpt>\n",
      "<wpt lat=\"2\"><name>Sin longitud</name></wpt>\n",
  };
  for (const std::string& odd : odd_ones) {
    for (int at = 0; at < 40; ++at) {
      SCOPED_TRACE(odd + " at " + std::to_string(at));
      const std::string gpx = GpxWith(at, odd);
      const ReadResult one = Open(gpx, 1u << 30);
      const ReadResult two = Open(gpx, 1);
      ASSERT_FALSE(one.made_ahead);
      ASSERT_TRUE(two.made_ahead);
      EXPECT_EQ(two.error, one.error);
      EXPECT_EQ(two.error_line, one.error_line);
      EXPECT_EQ(two.rows, one.rows);
      EXPECT_EQ(two.events, one.events);
    }
  }
  // The broken waypoint stops the read where it is.
  const ReadResult broken = Open(GpxWith(30, odd_ones[2]), 1);
  EXPECT_NE(broken.error, 0);
  EXPECT_GT(broken.rows.size(), 20u);
}

}  // namespace
}  // namespace quill
