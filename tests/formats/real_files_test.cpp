// Files as the programs people use write them: every fixtures/real/X.ext is read
// and must give the rows in X.ext.tsv beside it (name, longitude, latitude, phone,
// comment, one row a line), and those rows must survive a save in the variant read
// (a KMZ is saved as KML, a Garmin file as .ov2).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "format_test_support.h"
#include "formats/gpi_reader.h"
#include "formats/gpx_reader.h"
#include "formats/gpx_writer.h"
#include "formats/kml_reader.h"
#include "formats/kml_writer.h"
#include "formats/kmz_reader.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "support/platform_stubs.h"

namespace quill {
namespace {

// The root directory comes from the QUILL_TEST_DATA_DIR macro.
const std::filesystem::path kRealDir = std::filesystem::path(QUILL_TEST_DATA_DIR) / "fixtures" / "real";

// Lists every file in the directory except the .tsv expectations. Sorting keeps the test order and
// names stable whatever order the file system returns.
std::vector<std::string> RealFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kRealDir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".tsv") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes one line per row with the five cells joined by tabs, the layout of the .tsv files, so a
// mismatch shows up as a text difference.
std::string DumpRows(const Document& doc) {
  std::string out;
  for (const test::Cells& r : test::AllRows(doc)) out += r[0] + "\t" + r[1] + "\t" + r[2] + "\t" + r[3] + "\t" + r[4] + "\n";
  return out;
}

// Picks the format from the extension alone. Any extension not listed here reads as Csv.
FileType TypeOfExtension(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  if (ext == ".asc") return FileType{FileFormat::Asc};
  if (ext == ".poi") return FileType{FileFormat::Poi};
  if (ext == ".txt") return FileType{FileFormat::TabText};
  if (ext == ".kml") return FileType{FileFormat::Kml};
  if (ext == ".gpx") return FileType{FileFormat::Gpx};
  if (ext == ".kmz") return FileType{FileFormat::Kmz};
  if (ext == ".gpi") return FileType{FileFormat::Gpi};
  return FileType{FileFormat::Csv};
}

// Nameless records are named from this clock: see the fixtures' rows.
int ReadFile(Document& doc, const std::string& bytes, FileType& type) {
  quill::testing::FixedClock clock;
  LoadContext ctx(doc);
  ctx.clock = &clock;
  switch (type.format) {
    case FileFormat::TabText: return ReadTabText(ctx, test::Bytes(bytes), type);
    case FileFormat::Kml: return ReadKml(ctx, test::Bytes(bytes));
    case FileFormat::Kmz: return ReadKmz(ctx, test::Bytes(bytes));
    case FileFormat::Gpi: return ReadGpi(ctx, test::Bytes(bytes));
    case FileFormat::Ov2: return ReadOv2(ctx, test::Bytes(bytes));
    case FileFormat::Gpx: return ReadGpx(ctx, test::Bytes(bytes));
    // Csv, Asc and Poi all reach ReadCommaText, which tells them apart by the type it is given.
    default: return ReadCommaText(ctx, test::Bytes(bytes), type);
  }
}

// What a save writes: a KMZ is saved as KML, a Garmin file as .ov2.
FileType SavedType(const FileType& type) {
  if (type.format == FileFormat::Kmz) return FileType{FileFormat::Kml};
  if (type.format == FileFormat::Gpi) return FileType{FileFormat::Ov2};
  return type;
}

int WriteFile(Document& doc, OutputFile& out, const FileType& type) {
  switch (type.format) {
    case FileFormat::Ov2: return WriteOv2(doc, LoadMode::Save, out, Ov2WriteOptions{});
    case FileFormat::TabText: return WriteTabText(doc, LoadMode::Save, out, type);
    case FileFormat::Kml: return WriteKml(doc, LoadMode::Save, out);
    case FileFormat::Gpx: return WriteGpx(doc, LoadMode::Save, out);
    // Csv, Asc and Poi are all written by WriteCommaText with the given type.
    default: return WriteCommaText(doc, LoadMode::Save, out, type);
  }
}

class RealFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(RealFiles, ReadAsTheirUsersExpectAndSurviveASave) {
  const std::string name = GetParam();
  const std::string expected = test::ReadFixture("real/" + name + ".tsv");
  ASSERT_FALSE(expected.empty()) << "no " << name << ".tsv beside the fixture";
  Document doc;
  FileType type = TypeOfExtension(name);
  ASSERT_EQ(ReadFile(doc, test::ReadFixture("real/" + name), type), 0);
  EXPECT_EQ(DumpRows(doc), expected);

  test::StringOutput out;
  const FileType saved = SavedType(type);
  ASSERT_EQ(WriteFile(doc, out, saved), 0);
  Document back;
  FileType back_type{saved.format};
  ReadFile(back, out.bytes, back_type);
  // The reader must recognise the saved bytes as the same variant that was written.
  EXPECT_EQ(back_type, saved);
  // Rows are compared against the first read, not the .tsv, so a save only has to keep what was
  // read.
  EXPECT_EQ(DumpRows(back), DumpRows(doc));
}

// Characters that are not letters or digits, such as the dot, become underscores, because
// parameterized test names may hold only letters, digits and underscores.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// Creates one test instance per fixture file, named by TestName.
INSTANTIATE_TEST_SUITE_P(Fixtures, RealFiles, ::testing::ValuesIn(RealFixtures()), TestName);

}  // namespace
}  // namespace quill
