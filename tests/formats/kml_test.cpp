/*
 * Covers both directions of KML. The reader turns each Placemark with a Point into a row,
 * splitting the description at its first line break into phone and comment. A Placemark without a
 * Point gives no row, a nameless one takes the name a new row gets, and a damaged one stops the
 * read with 14224 while earlier rows stay. The writer's output is matched as text and read back,
 * and its count of written placemarks is checked, with Export writing only the selection. The
 * output is also validated against the KML 2.2 schema and made to fail mid-write.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/kml_reader.h"
#include "formats/kml_writer.h"
#include "support/platform_stubs.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

// Sets no clock, unlike the test below that expects the name a nameless row gets.
int Read(Document& doc, const std::string& kml) {
  LoadContext ctx(doc);
  return ReadKml(ctx, Bytes(kml));
}

// Each Placemark ends in a newline, so good and bad ones in the damaged cases sit on their own
// lines.
std::string Placemark(const std::string& inner) {
  return "<Placemark>" + inner + "</Placemark>\n";
}

TEST(KmlReader, ReadsPointPlacemarks) {
  struct Case {
    const char* what;
    std::string inner;
    Cells expected;
  };
  // The first line break, whether an LF, a `<br>` inside CDATA or an escaped `&lt;br&gt;`, ends
  // the phone. A description with no phone-like start is all comment. The third coordinate and
  // blanks around the numbers are ignored.
  const Case cases[] = {
      {"our own form: phone line, LF, comment",
       "<name>A &amp; B</name><description>+34 91 123\nRoom &lt;2&gt;</description>"
       "<Point><coordinates>-3.70,40.41</coordinates></Point>",
       {"A & B", "-3.70000", "40.41000", "+34 91 123", "Room <2>"}},
      {"a description starting with LF has only a comment",
       "<name>N</name><description>\nJust a comment</description><Point><coordinates>1,2</coordinates></Point>",
       {"N", "1.00000", "2.00000", "", "Just a comment"}},
      {"CDATA with a self-closing br; altitude ignored; blanks in coordinates",
       "<NAME>Cdata</NAME><description><![CDATA[555 12 34<br />Open <b>daily</b>]]></description>"
       "<Point id=\"p\"><coordinates>\n  -3.70, 40.41 ,0\n</coordinates></Point>",
       {"Cdata", "-3.70000", "40.41000", "555 12 34", "Open <b>daily</b>"}},
      {"escaped HTML breaks lines as well",
       "<name>Esc</name><description>+1 555&lt;br&gt;Second line</description><Point><coordinates>1,2</coordinates></Point>",
       {"Esc", "1.00000", "2.00000", "+1 555", "Second line"}},
      {"a description that is no phone is the comment",
       "<name>Desc</name><description>Plaza central</description><Point><coordinates>1,2</coordinates></Point>",
       {"Desc", "1.00000", "2.00000", "", "Plaza central"}},
      {"a CDATA name and numeric references",
       "<name><![CDATA[Caf\xC3\xA9 & Bar]]></name><description>It&#39;s &#x41;</description>"
       "<Point><coordinates>1,2</coordinates></Point>",
       {"Caf\xC3\xA9 & Bar", "1.00000", "2.00000", "", "It's A"}},
      {"Latin-1 bytes in a name still find the end tag",
       "<name>Caf\xE9</name><Point><coordinates>1,2</coordinates></Point>",
       {"Caf\xEF\xBF\xBD", "1.00000", "2.00000", "", ""}},
      {"markup quoted in a description is not the geometry",
       "<name>Q</name><description><![CDATA[See <Point><coordinates>9,9</coordinates>]]></description>"
       "<Point><coordinates>1,2</coordinates></Point>",
       {"Q", "1.00000", "2.00000", "", "See <Point><coordinates>9,9</coordinates>"}},
      {"a description after the point, quoting markup",
       "<name>After</name><Point><coordinates>1,2</coordinates></Point>"
       "<description><![CDATA[+1 555<br>See <Point>]]></description>",
       {"After", "1.00000", "2.00000", "+1 555", "See <Point>"}},
      {"an escaped description is decoded before its length is limited",
       "<name>Amp</name><description>\n" + [] {
         std::string s;
         // 60 repeats of "a&amp;" give 360 escaped bytes.
         for (int i = 0; i < 60; ++i) s += "a&amp;";
         return s;
       }() + "</description><Point><coordinates>1,2</coordinates></Point>",
       {"Amp", "1.00000", "2.00000", "", [] {
          std::string s;
          // The 120 decoded characters are all kept, so any length limit is applied to the decoded
          // text and lies above 120.
          for (int i = 0; i < 60; ++i) s += "a&";
          return s;
        }()}},
      {"out-of-range coordinates leave the cells empty",
       "<name>Far</name><Point><coordinates>200,95</coordinates></Point>",
       {"Far", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    // The Document's own name must not become a row.
    ASSERT_EQ(Read(doc, "<kml><Document><name>Doc</name>" + Placemark(c.inner) + "</Document></kml>"), 0);
    const auto rows = AllRows(doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.expected);
  }
}

TEST(KmlReader, PlacemarksWithoutAPointGiveNoRowAndNamelessOnesTakeTheNewRowName) {
  Document doc;
  testing::FixedClock clock;
  LoadContext ctx(doc);
  // The fixed clock makes the name given to nameless placemarks the same on every run.
  ctx.clock = &clock;
  // A LineString gives no row, and a name of only blanks counts as no name. A description after
  // the Point still becomes the comment.
  const std::string kml =
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" +
      Placemark("<name>Line</name><LineString><coordinates>1,2 3,4</coordinates></LineString>") +
      Placemark("<Point><coordinates>5,6</coordinates></Point><description>Unnamed</description>") +
      Placemark("<name>   </name><Point><coordinates>5,6</coordinates></Point>") +
      Placemark("<name>Kept</name><Point><coordinates>7,8</coordinates></Point>") +
      "</Document></kml>";
  ASSERT_EQ(ReadKml(ctx, Bytes(kml)), 0);
  const std::string unnamed = "Nuevo POI 3/7 PM 3:05:09";
  EXPECT_EQ(AllRows(doc), (std::vector<Cells>{{unnamed, "5.00000", "6.00000", "", "Unnamed"},
                                              {unnamed, "5.00000", "6.00000", "", ""},
                                              {"Kept", "7.00000", "8.00000", "", ""}}));

  Document empty;
  EXPECT_EQ(Read(empty, "<kml><Document><name>Nothing</name></Document></kml>"), 0);
  // Empty input is not an error, and neither read adds a row to the shared document.
  EXPECT_EQ(Read(empty, ""), 0);
  EXPECT_EQ(empty.table.RowCount(), 0);
}

TEST(KmlReader, DamagedPlacemarksStopWith14224AndEarlierRowsStay) {
  const std::string good = Placemark("<name>Good</name><Point><coordinates>1,2</coordinates></Point>");
  const std::pair<const char*, std::string> cases[] = {
      {"start tag never closed", "<Placemark"},
      {"no end tag", "<Placemark><name>X</name><Point><coordinates>1,2</coordinates></Point>"},
      {"name not closed", Placemark("<name>X<Point><coordinates>1,2</coordinates></Point>")},
      {"description not closed", Placemark("<name>X</name><description>abc<Point><coordinates>1,2</coordinates></Point>")},
      {"CDATA not closed", Placemark("<name>X</name><description><![CDATA[abc</description><Point><coordinates>1,2</coordinates></Point>")},
      {"point without coordinates", Placemark("<name>X</name><Point></Point>")},
      {"coordinates not closed", Placemark("<name>X</name><Point><coordinates>1,2</Point>")},
  };
  for (const auto& [what, bad] : cases) {
    SCOPED_TRACE(what);
    Document doc;
    // The good Placemark comes first, so exactly its row must survive the damaged one after it.
    EXPECT_EQ(Read(doc, good + bad), 14224);
    ASSERT_EQ(doc.table.RowCount(), 1);
    EXPECT_EQ(doc.table.GetCell(0, kColName), u"Good");
  }
}

// Phone and comment needing escaping, comment only, phone only, a non-ASCII name, and a last row
// with no latitude that the writer skips.
Document Sample() {
  Document doc;
  test::AddRow(doc, u"Phone & comment", u"-3.7038", u"40.4168", u"+34 91 123", u"Room <2> \"x\"");
  test::AddRow(doc, u"Comment only", u"1", u"2", u"", u"Remark");
  test::AddRow(doc, u"Phone only", u"3", u"4", u"555 12");
  test::AddRow(doc, u"Bare \u6771", u"5", u"6");
  test::AddRow(doc, u"No latitude", u"7", u"");
  return doc;
}

std::string Write(const Document& doc, LoadMode mode = LoadMode::Save, int* count = nullptr) {
  test::StringOutput out;
  EXPECT_EQ(WriteKml(doc, mode, out, nullptr, count), 0);
  return out.bytes;
}

TEST(KmlWriter, WritesPlacemarksThatReadBack) {
  const Document doc = Sample();
  int count = -1;
  const std::string kml = Write(doc, LoadMode::Save, &count);
  // Four of the five rows are written; the row without a latitude is neither written nor counted.
  EXPECT_EQ(count, 4);
  // The description joins phone and comment with an LF. Coordinates are longitude then latitude
  // with five decimals and no altitude, and each Placemark ends its line with CRLF.
  EXPECT_NE(kml.find("<Placemark><name>Phone &amp; comment</name><description>+34 91 123\n"
                     "Room &lt;2&gt; &quot;x&quot;</description><Point><coordinates>-3.70380,40.41680"
                     "</coordinates></Point></Placemark>\r\n"),
            std::string::npos);
  EXPECT_NE(kml.find("<name>Bare \xE6\x9D\xB1</name><Point>"), std::string::npos);
  EXPECT_EQ(kml.find("No latitude"), std::string::npos);

  Document back;
  ASSERT_EQ(Read(back, kml), 0);
  auto expected = AllRows(doc);
  expected.pop_back();  // the row without latitude is not written
  // The phone-only and comment-only rows must land back in their own cells.
  EXPECT_EQ(AllRows(back), expected);
}

TEST(KmlWriter, OutputIsValidKml22) {
  if (!test::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(test::SchemaErrors(Write(Sample()), "ogckml22.xsd"), "");
  EXPECT_EQ(test::SchemaErrors(Write(Document()), "ogckml22.xsd"), "");
}

TEST(KmlWriter, ExportCountsTheWrittenSelection) {
  Document doc = Sample();
  // Export writes only selected rows, and of rows 1 and 4 only row 1 has both coordinates.
  doc.table.SetSelected(1, true);
  doc.table.SetSelected(4, true);  // no latitude: not written, not counted
  int count = -1;
  const std::string kml = Write(doc, LoadMode::Export, &count);
  EXPECT_EQ(count, 1);
  EXPECT_NE(kml.find("Comment only"), std::string::npos);
  EXPECT_EQ(kml.find("Phone only"), std::string::npos);
}

TEST(KmlWriter, AFailedWriteReports14221) {
  const Document doc = Sample();
  const std::size_t full = Write(doc).size();
  // 120 is one point inside the output; the other two cases put no room at all, and one byte short
  // of the full output.
  for (std::size_t room : {std::size_t{0}, std::size_t{120}, full - 1}) {
    test::FailingOutput out(room);
    EXPECT_EQ(WriteKml(doc, LoadMode::Save, out), 14221) << room;
  }
}

}  // namespace
}  // namespace quill
