// Files that GPSBabel writes read as they should, and GPSBabel reads ours back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "ov2_test_support.h"

namespace quill::ov2_test {
namespace {

std::string DumpRows(const Document& doc) {
  std::string out;
  for (const Row& r : RowsOf(doc)) out += r[0] + "\t" + r[1] + "\t" + r[2] + "\t" + r[3] + "\t" + r[4] + "\n";
  return out;
}

// Made with: gpsbabel -i gpx -f small.gpx -o tomtom (one skipper around all) and
// gpsbabel -i unicsv -f grid.csv -o tomtom (nested skippers).
TEST(Ov2Interop, GpsBabelFilesReadAsExpected) {
  for (const char* name : {"gpsbabel_small", "gpsbabel_grid"}) {
    Document doc;
    ASSERT_EQ(OpenBytes(doc, ReadFixture(std::string(name) + ".ov2")), 0) << name;
    EXPECT_EQ(DumpRows(doc), ReadFixtureText(std::string(name) + ".tsv")) << name;
  }
}

bool HaveGpsBabel() { return std::system("command -v gpsbabel >/dev/null 2>&1") == 0; }

// GPSBabel's reading of an .ov2 file as "latitude,longitude,name" lines.
std::vector<std::string> GpsBabelRead(const std::filesystem::path& file) {
  std::string command = "gpsbabel -i tomtom -f '" + file.string() + "' -o unicsv -F - 2>/dev/null";
  std::vector<std::string> lines;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return lines;
  char buf[1024];
  bool header = true;
  while (std::fgets(buf, sizeof buf, p)) {
    if (header) {
      header = false;
      continue;
    }
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Drop the running number.
    lines.push_back(line.substr(line.find(',') + 1));
  }
  pclose(p);
  return lines;
}

TEST(Ov2Interop, GpsBabelReadsOurFilesBack) {
  if (!HaveGpsBabel()) GTEST_SKIP() << "gpsbabel is not installed";
  Document doc;
  AddRow(doc, u"Caf\u00E9 Sol", u"-3.49999", u"40.50000");
  AddRow(doc, u"Bar", u"-3.50001", u"40.50001");
  AddRow(doc, u"Tienda", u"-3.59999", u"40.60000");
  AddRow(doc, u"Otro", u"2.00000", u"41.00000");
  for (int i = 0; i < 30; ++i) AddRow(doc, u"P" + IntToU16(i), u"1.0" + IntToU16(10 + i), u"40.0" + IntToU16(50 + i));
  std::vector<std::string> expected;
  for (const Row& r : RowsOf(doc)) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.6f,%.6f,\"%s\"", std::stod(r[2]), std::stod(r[1]), r[0].c_str());
    expected.push_back(buf);
  }
  std::sort(expected.begin(), expected.end());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quill_ov2_interop_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (bool optimise : {false, true}) {
    for (bool mark : {false, true}) {
      const std::filesystem::path file = dir / "ours.ov2";
      ByteVector bytes = WriteBytes(doc, optimise, mark);
      std::FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_TRUE(f);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
      // The optimised layout groups rows by area, so compare without order.
      std::vector<std::string> read = GpsBabelRead(file);
      std::sort(read.begin(), read.end());
      EXPECT_EQ(read, expected) << (optimise ? "optimised" : "plain") << (mark ? ", mark" : "");
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quill::ov2_test
