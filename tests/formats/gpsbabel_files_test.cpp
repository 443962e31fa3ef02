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
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/text_reader.h"

namespace quill {
namespace {

// One data row of GPSBabel's unicsv output, keeping only the fields the tests compare; coordinates
// are zero until parsed.
struct ExpectedRow {
  std::string name;
  double lat = 0, lng = 0;
};

// GPSBabel's unicsv: a header line naming the columns, quoted fields with doubled quotes.
std::vector<std::string> SplitCsv(const std::string& line) {
  // Starts with one empty field, so an empty line gives one empty field and n unquoted commas give
  // n+1 fields. For example `a,"b ""c""",` gives "a", `b "c"` and "".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // A doubled quote stands for one quote only inside a quoted field; outside quotes every
      // quote just toggles the quoted state.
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

// Parses a whole unicsv text into rows in file order. Columns are found by their exact header
// names, so the column order GPSBabel chooses does not matter.
std::vector<ExpectedRow> Expected(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const char* name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    // A missing column records a nonfatal failure and falls back to column 0, so parsing goes on
    // but the test still fails.
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  const std::size_t lat = column("Latitude"), lng = column("Longitude"), name = column("Name");
  std::vector<ExpectedRow> rows;
  while (std::getline(in, line)) {
    // Blank lines, such as a trailing one, are skipped rather than parsed as a row.
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitCsv(line);
    // `at` throws std::out_of_range for a row shorter than the header, and std::stod throws on
    // text that is not a number.
    rows.push_back({f.at(name), std::stod(f.at(lat)), std::stod(f.at(lng))});
  }
  return rows;
}

TEST(GpsbabelFiles, ReadWithGpsbabelsNamesAndCoordinates) {
  struct Case {
    const char* file;
    // A plain function pointer: each captureless lambda below converts to it and adapts a reader
    // with its own signature.
    int (*read)(LoadContext&, ByteSpan);
  };
  const Case cases[] = {
      {"written.kml", [](LoadContext& c, ByteSpan b) { return ReadKml(c, b); }},
      {"written.gpx", [](LoadContext& c, ByteSpan b) { return ReadGpx(c, b); }},
      {"written.gpi", [](LoadContext& c, ByteSpan b) { return ReadGpi(c, b); }},
      {"written.asc",
       [](LoadContext& c, ByteSpan b) {
         // The comma-text reader needs the file type passed in, so this case names the Asc format
         // explicitly.
         FileType type{FileFormat::Asc};
         return ReadCommaText(c, b, type);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = test::ReadFixture(std::string("gpsbabel/") + c.file);
    // ASSERT returns from the whole test body, so an empty fixture also stops the cases after it.
    ASSERT_FALSE(bytes.empty());
    const std::vector<ExpectedRow> expected =
        Expected(test::ReadFixture(std::string("gpsbabel/") + c.file + ".expected.csv"));
    ASSERT_FALSE(expected.empty());
    Document doc;
    LoadContext ctx(doc);
    ASSERT_EQ(c.read(ctx, test::Bytes(bytes)), 0);
    // The counts must match before `expected[r]` is indexed.
    ASSERT_EQ(doc.table.RowCount(), static_cast<int>(expected.size()));
    for (int r = 0; r < doc.table.RowCount(); ++r) {
      const ExpectedRow& e = expected[r];
      EXPECT_EQ(Utf16ToUtf8(doc.table.GetCell(r, kColName)), e.name);
      // Our cells carry five decimals and may differ from GPSBabel's value by up to 0.000005
      // through rounding; 0.000006 leaves a small margin above that.
      EXPECT_NEAR(std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLng))), e.lng, 0.000006) << e.name;
      EXPECT_NEAR(std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLat))), e.lat, 0.000006) << e.name;
    }
  }
}

// And the other way: GPSBabel reads the names and coordinates we write.
TEST(GpsbabelFiles, GpsbabelReadsOurFiles) {
  // std::system returns nonzero when the command cannot run, so the test is skipped instead of
  // failing.
  if (std::system("gpsbabel -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsbabel is not installed";
  Document doc;
  test::AddRow(doc, u"Puerta del Sol", u"-3.7038", u"40.4168", u"+34 91 123", u"Centre");
  // A name with an ampersand, quotes and a non-ASCII letter checks that GPSBabel reads our
  // escaping back as the same text.
  test::AddRow(doc, u"Caf\u00E9 & \"Bar\"", u"151.2153", u"-33.85678");
  struct Case {
    const char* format;
    const char* extension;
    int (*write)(const Document&, OutputFile&);
  };
  const Case cases[] = {
      {"gpx", "gpx", [](const Document& d, OutputFile& o) { return WriteGpx(d, LoadMode::Save, o); }},
      {"kml", "kml", [](const Document& d, OutputFile& o) { return WriteKml(d, LoadMode::Save, o); }},
      // (GPSBabel's .asc reader takes the first four lines for its own header.)
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quill_gpsbabel_tests";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    test::StringOutput out;
    ASSERT_EQ(c.write(doc, out), 0);
    const std::filesystem::path file = dir / (std::string("ours.") + c.extension);
    const std::filesystem::path csv = dir / "ours.csv";
    { std::ofstream(file, std::ios::binary) << out.bytes; }
    // Paths are single-quoted for the shell and stderr is discarded; the same ours.csv is
    // overwritten on each pass.
    const std::string cmd = std::string("gpsbabel -i ") + c.format + " -f '" + file.string() +
                            "' -o unicsv -F '" + csv.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(csv, std::ios::binary);
    const std::vector<ExpectedRow> rows =
        Expected(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // Exactly the two rows, in the order written, are compared cell by cell with the same
    // tolerance as above.
    ASSERT_EQ(rows.size(), 2u);
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(rows[r].name, Utf16ToUtf8(doc.table.GetCell(r, kColName)));
      EXPECT_NEAR(rows[r].lng, std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLng))), 0.000006);
      EXPECT_NEAR(rows[r].lat, std::stod(Utf16ToUtf8(doc.table.GetCell(r, kColLat))), 0.000006);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quill
