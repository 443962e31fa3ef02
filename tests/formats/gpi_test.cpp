/*
 * Builds GPI byte images by hand and checks the rows ReadGpi makes from them. An image is a header
 * with a marker, a type text, a code page and a skipped EN block, followed by waypoint records and
 * zero padding. Each record holds a scaled position and a name, plus an optional text block or
 * texts in trailing sub-records. Rows are compared as name, longitude, latitude, phone and
 * comment. Broken headers return message ids, and a record longer than the data ends the scan.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "format_test_support.h"
#include "formats/gpi_reader.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

// Writes the value little-endian, low byte first.
void Put16(std::string& b, unsigned v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Writes the low half first, so 1252 becomes the bytes E4 04 00 00.
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A header of `header_value` (6 or more) at offset 22, code page 1252, and an EN
// block of `skip` bytes before the records.
std::string Header(unsigned header_value = 6, unsigned skip = 3) {
  // The layout is 8 zero bytes, "GRMREC00" at offset 8, and the header value at 22. base shifts
  // every later field. With the default value of 6, "POI" sits at 38, the code page at 46, and
  // "EN" at 66, followed by the skip length and the skipped bytes, 73 bytes in all.
  std::string b(8, '\0');
  b += "GRMREC00";
  b.resize(22, '\0');
  Put16(b, header_value);
  const std::size_t base = header_value - 6;
  b.resize(base + 38, 'x');
  b += "POI";
  b.resize(base + 46, '\0');
  Put32(b, 1252);
  b.resize(base + 66, '\0');
  b += "EN";
  Put16(b, skip);
  b.append(skip, 'h');
  return b;
}

// A waypoint record as GPSBabel writes one: position, name, and a text block.
std::string Waypoint(double lat, double lon, const std::string& name, const std::string& text = "") {
  std::string body;
  // Latitude comes before longitude. Each is scaled, rounded and stored as a two's-complement
  // 32-bit value, so negative positions survive the unsigned Put32.
  Put32(body, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(lat * 11930464.711111112))));
  Put32(body, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(lon * 11930464.711111112))));
  body += std::string("\x01\x00\x00", 3);
  Put32(body, static_cast<std::uint32_t>(name.size() + 4));
  body += "EN";
  Put16(body, static_cast<unsigned>(name.size()));
  body += name;
  if (!text.empty()) {
    body += std::string("\x0a\x00\x00\x00", 4);
    body += "EN";
    Put16(body, static_cast<unsigned>(text.size()));
    body += text;
  }
  // The record header is type 2, the value 8, then the body size twice. For the name "First", the
  // body is 4+4+3+4+2+2+5 = 24 bytes and the whole record is 36.
  std::string r;
  Put16(r, 2);
  Put16(r, 8);
  Put32(r, static_cast<std::uint32_t>(body.size()));
  Put32(r, static_cast<std::uint32_t>(body.size()));
  return r + body;
}

// A sub-record holding one string list, as Garmin's tools write descriptions,
// addresses and contacts: type, flags, size, the list's length, "EN", the text.
std::string TextRecord(unsigned type, const std::string& text) {
  std::string list;
  Put32(list, static_cast<std::uint32_t>(text.size() + 4));
  list += "EN";
  Put16(list, static_cast<unsigned>(text.size()));
  list += text;
  std::string r;
  Put16(r, type);
  Put16(r, 0);
  Put32(r, static_cast<std::uint32_t>(list.size()));
  return r + list;
}

// A waypoint whose texts are sub-records after its name.
std::string WaypointWithRecords(const std::string& name, const std::string& records) {
  std::string r = Waypoint(40.5, -3.5, name);
  // main is the body size without the 12-byte record header. Only the first size field, at offset
  // 4, grows to cover the appended sub-records, while the second still counts the main body alone.
  const std::uint32_t main = static_cast<std::uint32_t>(r.size() - 12);
  r.replace(4, 4, std::string(4, '\0'));
  std::string size;
  Put32(size, static_cast<std::uint32_t>(main + records.size()));
  r.replace(4, 4, size);
  return r + records;
}

const std::string kTrailer(40, '\0');  // the scan stops 32 bytes before the end

// Returns 0 on success, otherwise the message id the reader reports.
int Read(Document& doc, const std::string& gpi) {
  LoadContext ctx(doc);
  return ReadGpi(ctx, Bytes(gpi));
}

// The name's byte E9 comes out as UTF-8 C3 A9. Coordinates show five decimals, longitude before
// latitude. Line ends inside a text become '&', and a trailing one is dropped. The phone loses its
// leading '+', and the "junk" between records does not stop the later ones from being read.
TEST(GpiReader, ReadsWaypointsNamesAndTextBlocks) {
  Document doc;
  const std::string gpi = Header() + Waypoint(45.0, -3.7038, "Caf\xE9", "Open 9-18\r\nTel +34 91 123 45 67\r\n") +
                          "junk" + Waypoint(-33.85678, 151.2153, "Second", "Call 12345 6") +
                          Waypoint(1, 2, "Third", "\r\nTel 91 123 45 67") + kTrailer;
  ASSERT_EQ(Read(doc, gpi), 0);
  const auto rows = AllRows(doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (Cells{"Caf\xC3\xA9", "-3.70380", "45.00000", "34 91 123 45 67", "Open 9-18&Tel +34 91 123 45 67"}));
  // six digits are no phone
  EXPECT_EQ(rows[1], (Cells{"Second", "151.21530", "-33.85678", "", "Call 12345 6"}));
  // a block that starts with a line end is not read
  EXPECT_EQ(rows[2], (Cells{"Third", "2.00000", "1.00000", "", ""}));
}

// Texts from sub-records are joined with '&'. A text repeated in a later sub-record is kept once,
// and the trailing five-byte sub-record adds nothing to the row.
TEST(GpiReader, EachTextSubRecordIsReadByItsOwnLength) {
  struct Case {
    const char* what;
    std::string records;
    Cells expected;
  } cases[] = {
      {"description, address and contact",
       TextRecord(10, "Plaza central") + TextRecord(11, "Calle Mayor 1\r\nMadrid") + TextRecord(12, "+34 91 123 45 67"),
       {"Sol", "-3.50000", "40.50000", "34 91 123 45 67", "Plaza central&Calle Mayor 1&Madrid&+34 91 123 45 67"}},
      {"the description written again as the address is taken once",
       TextRecord(10, "+34 91 123 45 67") + TextRecord(11, "+34 91 123 45 67") + std::string("\x05\x00\x00\x00\x01", 5),
       {"Sol", "-3.50000", "40.50000", "34 91 123 45 67", "+34 91 123 45 67"}},
      {"an \"EN\" inside a text is text",
       TextRecord(10, "OPEN EN ROUTE") + TextRecord(11, "Centro"),
       {"Sol", "-3.50000", "40.50000", "", "OPEN EN ROUTE&Centro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    ASSERT_EQ(Read(doc, Header() + WaypointWithRecords("Sol", c.records) + kTrailer), 0);
    EXPECT_EQ(AllRows(doc), std::vector<Cells>{c.expected});
  }
}

// Header(10) moves "POI", the code page and the EN block 4 bytes further on, and the record is
// still found. A header with no records is still a success that adds no rows.
TEST(GpiReader, TheHeaderValueMovesTheChecks) {
  Document doc;
  ASSERT_EQ(Read(doc, Header(10) + Waypoint(1, 2, "Moved") + kTrailer), 0);
  EXPECT_EQ(doc.table.RowCount(), 1);
  Document empty;
  EXPECT_EQ(Read(empty, Header() + kTrailer), 0);
  EXPECT_EQ(empty.table.RowCount(), 0);
}

// A 70-byte zero buffer gives one id. A broken marker, a broken type text or a header value that
// is too small each give the other id.
TEST(GpiReader, HeaderChecks) {
  std::string no_grmrec = Header() + kTrailer;
  no_grmrec[8] = 'X';
  std::string no_poi = Header() + kTrailer;
  no_poi[38] = 'X';
  std::string small_header = Header() + kTrailer;
  small_header[22] = 2;  // would put the checked area before the file
  const std::pair<std::string, int> cases[] = {
      {std::string(70, '\0'), 14224},
      {no_grmrec, 14219},
      {no_poi, 14219},
      {small_header, 14219},
  };
  for (const auto& [bytes, expected] : cases) {
    Document doc;
    EXPECT_EQ(Read(doc, bytes), expected);
  }
}

// The second record starts 31 bytes before its name: 4+4+3+4+2+2. Setting bytes 4 and 5 of that
// record to FF makes its first size field 65535, far past the end of the data, so only "First" is
// kept.
TEST(GpiReader, RecordsReachingPastTheDataEndTheScan) {
  Document doc;
  std::string gpi = Header() + Waypoint(1, 2, "First") + Waypoint(3, 4, "Cut");
  gpi += kTrailer;
  // The second record claims more bytes than the file has.
  const std::size_t second = gpi.find("Cut") - 31;
  gpi[second + 4] = '\xFF';
  gpi[second + 5] = '\xFF';
  ASSERT_EQ(Read(doc, gpi), 0);
  ASSERT_EQ(doc.table.RowCount(), 1);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"First");
}

}  // namespace
}  // namespace quill
