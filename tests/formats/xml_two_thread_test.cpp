#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/gpx_reader.h"
#include "formats/kml_reader.h"
#include "support/platform_stubs.h"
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

// Placemarks of every shape the reader knows, one of them replaced by `odd`.
std::string KmlWith(int odd_at, const std::string& odd) {
  std::string kml = "<?xml version=\"1.0\"?>\n<kml><Document>\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    if (i == odd_at) {
      kml += odd;
    } else if (i % 4 == 0) {
      kml += "<Placemark><name>Casa " + n + "</name><description>+34 600 " + n +
             "\nNota</description><Point><coordinates>-3." + n + ",40.25,0</coordinates></Point></Placemark>\n";
    } else if (i % 4 == 1) {
      kml += "<Placemark id=\"p" + n + "\"><description><![CDATA[Texto<br>libre " + n +
             "]]></description><Point><coordinates> 2.5 , 4" + n + " </coordinates></Point></Placemark>\n";
    } else if (i % 4 == 2) {
      kml += "<Placemark><name>Sin punto " + n + "</name></Placemark>\n";
    } else {
      kml += "<Placemark><name>  </name><Point><coordinates>500,0</coordinates></Point></Placemark>\n";
    }
  }
  return kml + "</Document></kml>\n";
}

struct ReadResult {
  int error = 0;
  std::size_t error_line = 0;
  bool made_ahead = false;
  std::vector<test::Cells> rows;
  std::vector<std::string> events;
};

using Reader = int (*)(LoadContext&, ByteSpan);

ReadResult Open(Reader read, const std::string& bytes, std::size_t split_min_rows) {
  Document doc;
  testing::RecordingObserver seen;
  doc.listeners.Add(&seen);
  doc.journal.SetState(JournalState::Replaying);
  LoadContext ctx(doc);
  // Nameless records are named after the time: both reads see the same.
  testing::FixedClock clock;
  ctx.clock = &clock;
  ctx.split_open_min_rows = split_min_rows;
  ReadResult out;
  out.error = read(ctx, Bytes(bytes));
  out.error_line = ctx.error_line;
  out.made_ahead = ctx.rows_made_ahead;
  out.rows = AllRows(doc);
  out.events = seen.events;
  doc.listeners.Remove(&seen);
  return out;
}

struct TwoThreadCase {
  const char* what;
  Reader read;
  std::string (*file_with)(int, const std::string&);
  std::vector<std::string> odd_ones;
};

// A second thread reads from about the middle. Wherever the middle falls (in a
// record, in a CDATA section that quotes records, before a record inside another
// that one thread never sees, before a broken one), the rows, the message, its line
// and what the observer hears are those of one thread.
TEST(XmlTwoThreadRead, GivesWhatOneThreadGives) {
  const std::string padding(400, 'x');
  const TwoThreadCase cases[] = {
      {"gpx", ReadGpx, GpxWith,
       {"<wpt lat=\"2\" lon=\"3\"><name>Cita</name><desc><![CDATA[<wpt lat=\"9\" lon=\"9\"><name>Falso</name>"
        "</wpt>\n<wpt lat=\"8\" lon=\"8\"><name>Otro</name></wpt>]]></desc></wpt>\n",
        "<wpt lat=\"2\" lon=\"3\"><name>Fuera</name><desc>" + padding +
            "</desc><wpt lat=\"5\" lon=\"5\"><name>Dentro</name></wpt>\n",
        "<wpt lat=\"2\" lon=\"3\"><name>Roto</wpt>\n", "<wpt lat=\"2\"><name>Sin longitud</name></wpt>\n"}},
      {"kml", ReadKml, KmlWith,
       {"<Placemark><name>Fuera</name><description>" + padding +
            "</description><Placemark><name>Dentro</name><Point><coordinates>5,5</coordinates></Point></Placemark>\n",
        "<Placemark><name>Roto</Placemark>\n",
        "<Placemark><name>Sin coordenadas</name><Point></Point></Placemark>\n"}},
  };
  for (const TwoThreadCase& c : cases) {
    for (const std::string& odd : c.odd_ones) {
      for (int at = 0; at < 40; ++at) {
        SCOPED_TRACE(std::string(c.what) + " " + odd + " at " + std::to_string(at));
        const std::string file = c.file_with(at, odd);
        const ReadResult one = Open(c.read, file, 1u << 30);
        const ReadResult two = Open(c.read, file, 1);
        ASSERT_FALSE(one.made_ahead);
        ASSERT_TRUE(two.made_ahead);
        EXPECT_EQ(two.error, one.error);
        EXPECT_EQ(two.error_line, one.error_line);
        EXPECT_EQ(two.rows, one.rows);
        EXPECT_EQ(two.events, one.events);
      }
    }
    // A broken record stops the read where it is.
    const ReadResult broken = Open(c.read, c.file_with(30, c.odd_ones[c.odd_ones.size() - 2]), 1);
    EXPECT_NE(broken.error, 0) << c.what;
    EXPECT_GT(broken.rows.size(), 15u) << c.what;
  }
}

}  // namespace
}  // namespace quill
