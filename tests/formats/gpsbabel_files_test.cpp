// Files GPSBabel writes read with the names and coordinates GPSBabel itself reads
// from them. Each fixture was made from fixtures/gpsbabel/source.csv with
// `gpsbabel -i unicsv -f source.csv -o FORMAT -F written.EXT`, and its expected
// rows with `gpsbabel -i FORMAT -f written.EXT -o unicsv -F written.EXT.expected.csv`.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "format_test_support.h"
#include "formats/gpi_reader.h"
#include "formats/gpx_reader.h"
#include "formats/kml_reader.h"
#include "formats/text_reader.h"

namespace quill {
namespace {

struct ExpectedRow {
  std::string name;
  double lat = 0, lng = 0;
};

// GPSBabel's unicsv: a header line naming the columns, quoted fields with doubled quotes.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back().push_back('"');
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::vector<ExpectedRow> Expected(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const char* name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  const std::size_t lat = column("Latitude"), lng = column("Longitude"), name = column("Name");
  std::vector<ExpectedRow> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitCsv(line);
    rows.push_back({f.at(name), std::stod(f.at(lat)), std::stod(f.at(lng))});
  }
  return rows;
}

TEST(GpsbabelFiles, ReadWithGpsbabelsNamesAndCoordinates) {
  struct Case {
    const char* file;
    int (*read)(LoadContext&, ByteSpan);
  };
  const Case cases[] = {
      {"written.kml", [](LoadContext& c, ByteSpan b) { return ReadKml(c, b); }},
      {"written.gpx", [](LoadContext& c, ByteSpan b) { return ReadGpx(c, b); }},
      {"written.gpi", [](LoadContext& c, ByteSpan b) { return ReadGpi(c, b); }},
      {"written.asc", [](LoadContext& c, ByteSpan b) {
         int type = 7;
         return ReadCommaText(c, b, type);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = test::ReadFixture(std::string("gpsbabel/") + c.file);
    ASSERT_FALSE(bytes.empty());
    const std::vector<ExpectedRow> expected =
        Expected(test::ReadFixture(std::string("gpsbabel/") + c.file + ".expected.csv"));
    ASSERT_FALSE(expected.empty());
    Document doc;
    LoadContext ctx(doc);
    ASSERT_EQ(c.read(ctx, test::Bytes(bytes)), 0);
    ASSERT_EQ(doc.table.RowCount(), static_cast<int>(expected.size()));
    for (int r = 0; r < doc.table.RowCount(); ++r) {
      const ExpectedRow& e = expected[r];
      EXPECT_EQ(Utf16ToUtf8(doc.table.GetCell(r, kColName)), e.name);
      EXPECT_NEAR(std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLng))), e.lng, 0.000006) << e.name;
      EXPECT_NEAR(std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLat))), e.lat, 0.000006) << e.name;
    }
  }
}

}  // namespace
}  // namespace quill
