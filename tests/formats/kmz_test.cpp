// KMZ archives, and bytes that are no text where a text format is expected, read
// the way the file dispatch reads them: by type, through the format rows.
#include <gtest/gtest.h>

#include "core/string_ids.h"
#include "format_test_support.h"
#include "formats/file_codecs.h"

namespace quill {
namespace {

// The error the dispatch returns and the name cell of every row it produced.
struct Outcome {
  int error;
  std::vector<std::string> names;
};

// Copies the bytes into a read buffer and terminates it for the format, as the file dispatch does,
// before reading by type.
Outcome ReadAs(FileFormat format, const std::string& bytes) {
  Document doc;
  FileBytes buffer(bytes.begin(), bytes.end());
  TerminateReadBuffer(buffer, format);
  FileReadRequest request;
  request.type = FileType{format};
  // The length passed is that of the bytes themselves, not of the buffer after
  // TerminateReadBuffer.
  Outcome outcome{ReadFileOfType(doc, buffer, bytes.size(), request), {}};
  for (const test::Cells& row : test::AllRows(doc)) outcome.names.push_back(row[0]);
  return outcome;
}

TEST(Kmz, TheArchivesMainKmlIsReadAndAnythingElseGivesAMessageNotRows) {
  // One real export is reused: whole, cut in half, and with bytes 60 to 99 overwritten.
  const std::string export_kmz = test::ReadFixture("real/mymaps_export.kmz");
  // The PNG and UTF-16 byte strings are built with an explicit length of 16 because they contain
  // zero bytes that would otherwise end the string.
  struct Case {
    const char* what;
    FileFormat format;
    std::string bytes;
    int error;
    std::vector<std::string> names;
  } cases[] = {
      {"the top-level KML wins over one listed before it in a folder", FileFormat::Kmz,
       test::ReadFixture("kmz/nested_then_top.kmz"), 0, {"Top"}},
      {"a KML in a folder when there is none at the top", FileFormat::Kmz, test::ReadFixture("kmz/only_nested.kmz"),
       0, {"Nested"}},
      {"an archive without KML", FileFormat::Kmz, test::ReadFixture("kmz/no_kml.kmz"), msg::kUnknownContent, {}},
      {"a cut archive", FileFormat::Kmz, export_kmz.substr(0, export_kmz.size() / 2), msg::kDamagedContent, {}},
      {"an archive whose compressed data is damaged", FileFormat::Kmz,
       export_kmz.substr(0, 60) + std::string(40, '\x55') + export_kmz.substr(100), msg::kDamagedContent, {}},
      {"plain KML under a .kmz name", FileFormat::Kmz, "<kml><Placemark><name>A</name></Placemark></kml>",
       msg::kUnknownContent, {}},
      {"a zipped KML under a .kml name", FileFormat::Kml, export_kmz, 0, {"Casa Labra", "Bodega de la Ardosa"}},
      {"a KMZ opened as tab text", FileFormat::TabText, export_kmz, msg::kUnknownContent, {}},
      {"a KMZ opened as comma text", FileFormat::Csv, export_kmz, msg::kUnknownContent, {}},
      {"a KMZ opened as GPX", FileFormat::Gpx, export_kmz, msg::kUnknownContent, {}},
      {"a KMZ opened as a phonebook", FileFormat::Phonebook, export_kmz, msg::kUnknownContent, {}},
      {"an image opened as KML", FileFormat::Kml, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       msg::kUnknownContent, {}},
      {"UTF-16 text keeps its zero bytes", FileFormat::TabText,
       std::string("\xFF\xFE" "A\0\t\0" "1\0\t\0" "2\0\r\0\n\0", 16), 0, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = ReadAs(c.format, c.bytes);
    // A case that expects an error also expects no names, so a failed read must leave no partial
    // rows.
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.names, c.names);
  }
}

}  // namespace
}  // namespace quill
