/*
 * Checks how file-dialog answers map to file types and back. TypeFromDialog turns a mode, a
 * 1-based filter entry and a chosen path into the type to read or write and the path to use, and
 * PreselectedEntry goes from a type back to the entry to select. The filter lists and the
 * extension and path helpers are checked for their sizes, labels and results. A round trip over
 * all 16 Save entries ties the two directions together.
 */
#include "formats/file_types.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "support/file_type_printer.h"

namespace quill {
namespace {

// Types built from the format alone. The text variants that carry an encoding are made with
// TextType, which also sets the third field.
constexpr FileType kOv2{FileFormat::Ov2};
constexpr FileType kPhonebook{FileFormat::Phonebook};
constexpr FileType kKml{FileFormat::Kml};
constexpr FileType kGpx{FileFormat::Gpx};
constexpr FileType kGpi{FileFormat::Gpi};
constexpr FileType kCsv{FileFormat::Csv};
constexpr FileType kTab{FileFormat::TabText};

// A text type that knows its encoding.
constexpr FileType TextType(FileFormat format, TextEncoding encoding) { return {format, encoding, true}; }

// Each case pairs a dialog answer with the type and path it must give back. written_path is set
// only where the chosen name gets rewritten.
struct DialogCase {
  const char* what;
  LoadMode mode;
  int entry;
  const char16_t* path;
  FileType type;
  const char16_t* written_path;  // nullptr: the path as chosen
};

const DialogCase kDialogCases[] = {
    {"kml read as KML whatever the entry", LoadMode::Open, 1, u"/d/x.kml", kKml, nullptr},
    {"unknown extension read as tab text", LoadMode::Open, 1, u"/d/x.dat", kTab, nullptr},
    {"phonebook entry wins over the extension", LoadMode::Import, 2, u"/d/x.ov2", kPhonebook, nullptr},
    {"extension case does not matter", LoadMode::Import, 1, u"/d/X.GPI", kGpi, nullptr},
    {"csv opened as comma text", LoadMode::Open, 9, u"/d/x.Csv", kCsv, nullptr},
    {"no extension reads as tab text", LoadMode::Open, 3, u"/d.kml/x", kTab, nullptr},
    {"gpi saved as ov2 under an ov2 name", LoadMode::Save, 1, u"/d/x.gpi", kOv2, u"/d/x.ov2"},
    {"upper-case gpi too", LoadMode::Export, 4, u"/d/x.GPI", kOv2, u"/d/x.ov2"},
    {"kmz, never written, saved as ov2 too", LoadMode::Save, 3, u"/d/x.kmz", kOv2, u"/d/x.ov2"},
    {"txt with the UTF-8 comma entry is UTF-8 tab text", LoadMode::Save, 7, u"/d/x.txt",
     TextType(FileFormat::TabText, TextEncoding::Utf8), nullptr},
    {"csv with the kml entry is ANSI csv", LoadMode::Save, 3, u"/d/x.csv",
     TextType(FileFormat::Csv, TextEncoding::Ansi), nullptr},
    {"poi with the Unicode asc entry", LoadMode::Export, 9, u"/d/x.poi",
     TextType(FileFormat::Poi, TextEncoding::Unicode), nullptr},
    {"asc with the UTF-8 tab entry", LoadMode::Save, 16, u"/d/x.asc", TextType(FileFormat::Asc, TextEncoding::Utf8),
     nullptr},
    {"gpx entry but ov2 name writes ov2", LoadMode::Save, 4, u"/d/x.ov2", kOv2, nullptr},
    {"phonebook entry on save", LoadMode::Save, 2, u"/d/x.kml", kPhonebook, nullptr},
    {"unknown extension on save is tab text", LoadMode::Save, 12, u"/d/x.dat",
     TextType(FileFormat::TabText, TextEncoding::Unicode), nullptr},
};

// A null written_path means the chosen path must come back unchanged.
TEST(FileTypes, TypeFromDialogAnswer) {
  for (const DialogCase& c : kDialogCases) {
    FileChoice choice = TypeFromDialog(c.mode, c.entry, c.path);
    EXPECT_EQ(choice.type, c.type) << c.what;
    EXPECT_EQ(choice.path, c.written_path ? c.written_path : c.path) << c.what;
  }
}

// For Open and Import, each format has one entry whatever its encoding: ov2 is 1, gpi is 5, UTF-8
// csv is 6. For Save and Export, the encoding chooses among the text entries. Types that are not
// written, GPI and Favourites, give entry 1.
TEST(FileTypes, PreselectedEntry) {
  struct Case {
    LoadMode mode;
    FileType type;
    int entry;
  } cases[] = {
      {LoadMode::Open, kOv2, 1},
      {LoadMode::Open, kGpi, 5},
      {LoadMode::Import, TextType(FileFormat::Csv, TextEncoding::Utf8), 6},
      {LoadMode::Open, TextType(FileFormat::Asc, TextEncoding::Ansi), 7},
      {LoadMode::Open, TextType(FileFormat::Poi, TextEncoding::Unicode), 8},
      {LoadMode::Open, TextType(FileFormat::TabText, TextEncoding::Utf8), 9},
      {LoadMode::Save, kGpx, 4},
      {LoadMode::Save, kGpi, 1},
      {LoadMode::Save, TextType(FileFormat::Csv, TextEncoding::Ansi), 5},
      {LoadMode::Export, TextType(FileFormat::TabText, TextEncoding::Utf8), 16},
      {LoadMode::Save, FileType{FileFormat::Asc}, 8},
      {LoadMode::Save, FileType{FileFormat::Favourites}, 1},
  };
  // The mode and format numbers are streamed so a failure names its case.
  for (const Case& c : cases)
    EXPECT_EQ(PreselectedEntry(c.mode, c.type), c.entry) << int(c.mode) << " format " << int(c.type.format);
}

// Export shares the 16 Save filters, and Import shares the 10 Open filters.
TEST(FileTypes, FilterListsCarryTextAndPattern) {
  ASSERT_EQ(OpenFilters().size(), 10u);
  ASSERT_EQ(SaveFilters().size(), 16u);
  EXPECT_EQ(FilterLabel(OpenFilters()[0]), u"Fichero TomTom POI (*.ov2)");
  EXPECT_EQ(FilterLabel(SaveFilters()[6]), u"Fichero Texto, UTF-8 Separado por Coma (*.csv)");
  EXPECT_EQ(OpenFilters()[8].pattern, u"*.txt");
  EXPECT_EQ(FiltersFor(LoadMode::Export).size(), 16u);
  EXPECT_EQ(FilterLabel(OpenFilters()[9]), u"Fichero Google Earth comprimido (*.kmz)");
  EXPECT_EQ(FiltersFor(LoadMode::Import).size(), 10u);
  EXPECT_EQ(FileDialogTitleId(LoadMode::Export), 14213);
  // Every entry's chosen type is an index the dispatch knows how to handle, and
  // reopening the written type preselects the same Save entry.
  for (int entry = 1; entry <= 16; ++entry) {
    // Each pattern has the form "*.ext". substr(1) drops the '*', so the "*.csv" entry tests
    // "/d/x.csv".
    std::u16string path = u"/d/x" + std::u16string(SaveFilters()[entry - 1].pattern.substr(1));
    FileChoice choice = TypeFromDialog(LoadMode::Save, entry, path);
    // The entry that wrote the type must be the one preselected again. The .gpi and .kmz entries
    // get .ov2 back from TypeFromDialog, so this holds only if PreselectedEntry sends OV2 to the
    // entry the test started from.
    EXPECT_EQ(PreselectedEntry(LoadMode::Save, choice.type), entry) << entry;
  }
}

// Extensions match regardless of case, and .txt reads as tab text. A path with no extension cannot
// be opened. TitleOf drops the folder and only the last extension, and it accepts backslash
// separators as well. FolderOf returns the folder without its trailing separator.
TEST(FileTypes, PathsOpenedWithoutDialog) {
  EXPECT_EQ(TypeFromExtension(u"/a/b.OV2"), kOv2);
  EXPECT_EQ(TypeFromExtension(u"/a/b.poi"), FileType{FileFormat::Poi});
  EXPECT_EQ(TypeFromExtension(u"/a/b.txt"), kTab);
  EXPECT_TRUE(IsOpenableExtension(u"/a/b.TXT"));
  EXPECT_FALSE(IsOpenableExtension(u"/a/b.dat"));
  EXPECT_FALSE(IsOpenableExtension(u"/a/b"));
  EXPECT_EQ(TitleOf(u"/a/b.c/name.part.ov2"), u"name.part");
  EXPECT_EQ(TitleOf(u"C:\\x\\y.kml"), u"y");
  EXPECT_EQ(FolderOf(u"/a/b/c.ov2"), u"/a/b");
  EXPECT_EQ(SaveTypeFromExtension(u"/a/x.csv", TextEncoding::Utf8, false).type,
            TextType(FileFormat::Csv, TextEncoding::Utf8));
  // With the last argument set, a .csv name gives phonebook instead of text.
  EXPECT_EQ(SaveTypeFromExtension(u"/a/x.csv", TextEncoding::Utf8, true).type, kPhonebook);
}

}  // namespace
}  // namespace quill
