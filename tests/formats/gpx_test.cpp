/*
 * Covers both directions of GPX. The reader must accept any well-formed start tag for `wpt` and
 * refuse damaged ones with 14224 and no row. It puts `name`, `cmt`, `desc` and Garmin extension
 * fields into the name, phone and comment cells, and passes over other elements. On a damaged
 * waypoint it stops at that waypoint's line and keeps the rows before it. The writer's output is
 * matched as exact text, read back through the reader, checked against the GPX 1.1 schema and made
 * to fail mid-write. The `Read`, `Sample` and `Write` helpers are shared by these tests.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/gpx_reader.h"
#include "formats/gpx_writer.h"
#include "support/platform_stubs.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

int Read(Document& doc, const std::string& gpx) {
  LoadContext ctx(doc);
  return ReadGpx(ctx, Bytes(gpx));
}

TEST(GpxReader, AcceptsAnyWellFormedStartTag) {
  struct Case {
    const char* waypoint;
    // nullptr means the waypoint is refused as damaged.
    const char* name;  // nullptr: refused as damaged
  };
  // The accepted cases vary attribute order, spacing, tag case, quote style and extra attributes,
  // including a quoted `>` inside a value, and use self-closing tags. The refused ones lack `lon`,
  // end early, leave a value unquoted, join two attributes, or have a bare attribute or no end
  // tag.
  const Case cases[] = {
      {"<wpt lat=\"40.41\" lon=\"-3.70\"><name>Sol</name></wpt>", "Sol"},
      {"<wpt lon=\"-3.70\" lat=\"40.41\"><name>Sol</name></wpt>", "Sol"},
      {"<wpt  lat = \"40.41\"\n\tlon=  \"-3.70\"><name>Sol</name></wpt>", "Sol"},
      {"<WPT LAT=\"40.41\" LON=\"-3.70\"><name>Sol</name></WPT>", "Sol"},
      {"<wpt lat=\"40.41\" lon=\"-3.70\" ele=\"5\"><name>Sol</name></wpt>", "Sol"},
      {"<wpt lat='40.41' lon='-3.70'><name>Sol</name></wpt>", "Sol"},
      {"<wpt lat=\"40.41\" lon=\"-3.70\" ><name>Sol</name></wpt>", "Sol"},
      {"<wpt xmlns:x=\"urn:x\" x:note='a \"quoted\" > sign' lat=\"40.41\" lon='-3.70'><name>Sol</name></wpt>", "Sol"},
      {"<wpt lat=\"40.41\" lon=\"-3.70\"/>", "Nuevo POI 3/7 PM 3:05:09"},
      {"<wpt lat=\"40.41\" lon=\"-3.70\" />", "Nuevo POI 3/7 PM 3:05:09"},
      {"<wpt lat=\"40.41\"><name>Sol</name></wpt>", nullptr},
      {"<wpt lat=\"40.41\" lon=\"-3.70", nullptr},
      {"<wpt lat=\"40.41\" lon=-3.70><name>Sol</name></wpt>", nullptr},
      {"<wpt lat=\"40.41\"lon=\"-3.70\"><name>Sol</name></wpt>", nullptr},
      {"<wpt lat=\"40.41\" lon=\"-3.70\" ele><name>Sol</name></wpt>", nullptr},
      {"<wpt lat=\"40.41\" lon=\"-3.70\"><name>Sol</name>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waypoint);
    Document doc;
    testing::FixedClock clock;
    LoadContext ctx(doc);
    // The fixed clock makes the name given to a nameless waypoint the same on every run.
    ctx.clock = &clock;
    const int rc = ReadGpx(ctx, Bytes(std::string("<gpx>") + c.waypoint + "</gpx>"));
    if (c.name) {
      EXPECT_EQ(rc, 0);
      ASSERT_EQ(doc.table.RowCount(), 1);
      // Cell order is name, longitude, latitude, phone, comment, with coordinates shown to five
      // decimals.
      EXPECT_EQ(AllRows(doc)[0], (Cells{c.name, "-3.70000", "40.41000", "", ""}));
    } else {
      EXPECT_EQ(rc, 14224);
      // A refused waypoint leaves no partial row behind.
      EXPECT_EQ(doc.table.RowCount(), 0);
    }
  }
}

TEST(GpxReader, ReadsNamePhoneAndComment) {
  struct Case {
    const char* what;
    std::string body;
    Cells expected;
  };
  // `cmt` becomes the phone, cut to 18 characters. A `cmt` that reads as a remark becomes the
  // comment only when there is no `desc`, and is dropped beside one. Garmin's phone and address
  // give way to `cmt` and `desc`.
  const Case cases[] = {
      {"our own form", "<name>A &amp; B</name>\r\n<cmt>+34 91 123</cmt>\r\n<desc>Room &lt;2&gt;</desc>",
       {"A & B", "-3.70000", "40.41000", "+34 91 123", "Room <2>"}},
      {"no cmt and no desc", "<name>Bare</name>", {"Bare", "-3.70000", "40.41000", "", ""}},
      {"a cmt of 25 characters keeps its first 18", "<name>Long</name><cmt>1234567890123456789012345</cmt>",
       {"Long", "-3.70000", "40.41000", "123456789012345678", ""}},
      {"a remark in cmt is the comment when there is no desc", "<name>R</name><cmt>Plaza central</cmt>",
       {"R", "-3.70000", "40.41000", "", "Plaza central"}},
      {"a remark in cmt beside a desc leaves the phone empty",
       "<ele>5</ele><time>2020-01-01T00:00:00Z</time><name>GB</name><cmt>Paris</cmt><desc>Paris, &quot;Champ&quot;</desc><sym>Flag</sym>",
       {"GB", "-3.70000", "40.41000", "", "Paris, \"Champ\""}},
      {"a phone in cmt wins over Garmin's, and a desc over its address",
       "<name>G</name><cmt>91 1</cmt><desc>Bar</desc><extensions><gpxx:WaypointExtension><gpxx:Address>"
       "<gpxx:City>Ro</gpxx:City></gpxx:Address><gpxx:PhoneNumber>92 2</gpxx:PhoneNumber></gpxx:WaypointExtension></extensions>",
       {"G", "-3.70000", "40.41000", "91 1", "Bar"}},
      {"Garmin elements only by their whole names, an empty address gives nothing",
       "<name>G</name><extensions><gpxx:PhoneNumberType>93 3</gpxx:PhoneNumberType><gpxx:Address/></extensions>",
       {"G", "-3.70000", "40.41000", "", ""}},
      {"UTF-8 and CDATA", "<name><![CDATA[Caf\xC3\xA9 <b>]]></name><desc>\xE6\x9D\xB1</desc>",
       {"Caf\xC3\xA9 <b", "-3.70000", "40.41000", "", "\xE6\x9D\xB1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    // The name inside metadata must not become a row or a row's name.
    ASSERT_EQ(Read(doc, "<gpx><metadata><name>Meta</name></metadata><wpt lat=\"40.41\" lon=\"-3.70\">" +
                            c.body + "</wpt></gpx>"),
              0);
    const auto rows = AllRows(doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.expected);
  }
}

TEST(GpxReader, PassesOverOtherElements) {
  Document doc;
  // `wptx` is not a waypoint. A `wpt` with no attributes is passed over here, although one with
  // `lat` and no `lon` is refused above. Route and track points give no rows.
  const std::string gpx =
      "<gpx><wptx lat=\"1\"/><wpt>ignored</wpt>"
      "<wpt lat=\"1\" lon=\"2\"><sym>no name</sym><desc>Unnamed</desc></wpt>"
      "<rte><rtept lat=\"1\" lon=\"2\"><name>R</name></rtept></rte>"
      "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>"
      "<wpt lat=\"3\" lon=\"4\"><name>Kept</name></wpt></gpx>";
  testing::FixedClock clock;
  LoadContext ctx(doc);
  ctx.clock = &clock;
  ASSERT_EQ(ReadGpx(ctx, Bytes(gpx)), 0);
  // A waypoint without a name takes the name a new row gets.
  EXPECT_EQ(AllRows(doc), (std::vector<Cells>{{"Nuevo POI 3/7 PM 3:05:09", "2.00000", "1.00000", "", "Unnamed"},
                                              {"Kept", "4.00000", "3.00000", "", ""}}));
  Document empty;
  // A file holding only an empty track reads without error and gives no rows.
  EXPECT_EQ(Read(empty, "<gpx><trk/></gpx>"), 0);
  EXPECT_EQ(empty.table.RowCount(), 0);
}

TEST(GpxReader, DamagedWaypointsStopWith14224AtTheirLineAndEarlierRowsStay) {
  const std::string good = "<wpt lat=\"1\" lon=\"2\">\n<name>Good</name>\n</wpt>\n";
  const std::pair<const char*, std::string> cases[] = {
      {"no end tag", "<wpt lat=\"1\" lon=\"2\"><name>X</name>"},
      {"name not closed", "<wpt lat=\"1\" lon=\"2\"><name>X</wpt>"},
      {"cmt not closed", "<wpt lat=\"1\" lon=\"2\"><name>X</name><cmt>1</wpt>"},
      {"desc not closed", "<wpt lat=\"1\" lon=\"2\"><name>X</name><desc>d</wpt>"},
      {"unquoted attribute", "<wpt lat=\"1\" lon=\"2\" x=3><name>X</name></wpt>"},
  };
  for (const auto& [what, bad] : cases) {
    SCOPED_TRACE(what);
    Document doc;
    LoadContext ctx(doc);
    EXPECT_EQ(ReadGpx(ctx, Bytes("<gpx>\n" + good + bad + "</gpx>")), 14224);
    // The error line is the line where the damaged waypoint starts.
    EXPECT_EQ(ctx.error_line, 5u);
    ASSERT_EQ(doc.table.RowCount(), 1);
    EXPECT_EQ(doc.table.GetCell(0, kColName), u"Good");
  }
}

// Rows that need escaping, a non-ASCII name at longitude 180 and latitude -90, a comment with no
// phone, and a last row with no longitude.
Document Sample() {
  Document doc;
  test::AddRow(doc, u"Phone & comment", u"-3.7038", u"40.4168", u"+34 91 123", u"Room <2> \"x\"");
  test::AddRow(doc, u"Bare \u6771", u"180", u"-90");
  test::AddRow(doc, u"Comment only", u"1", u"2", u"", u"Remark");
  test::AddRow(doc, u"No longitude", u"", u"2");
  return doc;
}

// EXPECT rather than ASSERT, so a failed write still returns whatever bytes it produced and the
// caller goes on.
std::string Write(const Document& doc, LoadMode mode = LoadMode::Save) {
  test::StringOutput out;
  EXPECT_EQ(WriteGpx(doc, mode, out), 0);
  return out.bytes;
}

TEST(GpxWriter, WritesWaypointsThatReadBack) {
  Document doc = Sample();
  const std::string gpx = Write(doc);
  // Lines end in CRLF, `lat` comes before `lon`, both have five decimals, and `cmt` holds the
  // phone and `desc` the comment, with &, <, > and " escaped.
  EXPECT_NE(gpx.find("<wpt lat=\"40.41680\" lon=\"-3.70380\">\r\n<name>Phone &amp; comment</name>\r\n"
                     "<cmt>+34 91 123</cmt>\r\n<desc>Room &lt;2&gt; &quot;x&quot;</desc>\r\n</wpt>\r\n"),
            std::string::npos);
  // A longitude of 180 is written as -180.00000, and empty phone and comment give no `cmt` or
  // `desc` elements.
  EXPECT_NE(gpx.find("<wpt lat=\"-90.00000\" lon=\"-180.00000\">\r\n<name>Bare \xE6\x9D\xB1</name>\r\n</wpt>\r\n"),
            std::string::npos);
  EXPECT_EQ(gpx.find("No longitude"), std::string::npos);
  EXPECT_EQ(gpx.substr(gpx.size() - 8), "</gpx>\r\n");

  Document back;
  ASSERT_EQ(Read(back, gpx), 0);
  auto expected = AllRows(doc);
  // The row without a longitude is not written, so it cannot come back.
  expected.pop_back();
  expected[1][1] = "-180.00000";  // the same meridian
  // Every other row, the comment-only one included, must read back with the same cells.
  EXPECT_EQ(AllRows(back), expected);
}

TEST(GpxWriter, OutputIsValidGpx11) {
  // SchemaErrors gives an empty string when the document validates.
  if (!test::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(test::SchemaErrors(Write(Sample()), "gpx11.xsd"), "");
  // An empty document must also produce a valid file.
  EXPECT_EQ(test::SchemaErrors(Write(Document()), "gpx11.xsd"), "");
  Document compass;
  compass.display.compass_direction = true;
  compass.display.dms_format = true;
  test::AddRow(compass, u"Dms", u"-3.7038", u"-40.4168");
  const std::string gpx = Write(compass);
  // Compass and DMS display settings do not change the attributes, which stay signed decimal
  // degrees.
  EXPECT_NE(gpx.find("lat=\"-40.41680\" lon=\"-3.70380\""), std::string::npos);
  EXPECT_EQ(test::SchemaErrors(gpx, "gpx11.xsd"), "");
}

TEST(GpxWriter, AFailedWriteReports14221) {
  const Document doc = Sample();
  const std::size_t full = Write(doc).size();
  // The room runs from zero up to one byte short of the full output, and every case must end in
  // 14221.
  for (std::size_t room : {std::size_t{0}, std::size_t{300}, full - 1}) {
    test::FailingOutput out(room);
    EXPECT_EQ(WriteGpx(doc, LoadMode::Save, out), 14221) << room;
  }
}

}  // namespace
}  // namespace quill
