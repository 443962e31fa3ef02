#include "formats/file_types.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace quill {
namespace {

struct DialogCase {
  const char* what;
  LoadMode mode;
  int entry;
  const char16_t* path;
  int type;
  const char16_t* written_path;  // nullptr: the path as chosen
};

const DialogCase kDialogCases[] = {
    {"kml read as KML whatever the entry", LoadMode::Open, 1, u"/d/x.kml", kTypeKml, nullptr},
    {"unknown extension read as tab text", LoadMode::Open, 1, u"/d/x.dat", kTypeTabText, nullptr},
    {"phonebook entry wins over the extension", LoadMode::Import, 2, u"/d/x.ov2", kTypePhonebook, nullptr},
    {"extension case does not matter", LoadMode::Import, 1, u"/d/X.GPI", kTypeGpi, nullptr},
    {"csv opened as comma text", LoadMode::Open, 9, u"/d/x.Csv", kTypeCsv, nullptr},
    {"no extension reads as tab text", LoadMode::Open, 3, u"/d.kml/x", kTypeTabText, nullptr},
    {"gpi saved as ov2 under an ov2 name", LoadMode::Save, 1, u"/d/x.gpi", kTypeOv2, u"/d/x.ov2"},
    {"upper-case gpi too", LoadMode::Export, 4, u"/d/x.GPI", kTypeOv2, u"/d/x.ov2"},
    {"txt with the UTF-8 comma entry is UTF-8 tab text", LoadMode::Save, 7, u"/d/x.txt", kTypeTabAnsi + 2, nullptr},
    {"csv with the kml entry is ANSI csv", LoadMode::Save, 3, u"/d/x.csv", kTypeCsvAnsi, nullptr},
    {"poi with the Unicode asc entry", LoadMode::Export, 9, u"/d/x.poi", kTypePoiAnsi + 1, nullptr},
    {"asc with the UTF-8 tab entry", LoadMode::Save, 16, u"/d/x.asc", kTypeAscAnsi + 2, nullptr},
    {"gpx entry but ov2 name writes ov2", LoadMode::Save, 4, u"/d/x.ov2", kTypeOv2, nullptr},
    {"phonebook entry on save", LoadMode::Save, 2, u"/d/x.kml", kTypePhonebook, nullptr},
    {"unknown extension on save is tab text", LoadMode::Save, 12, u"/d/x.dat", kTypeTabAnsi + 1, nullptr},
};

TEST(FileTypes, TypeFromDialogAnswer) {
  for (const DialogCase& c : kDialogCases) {
    FileChoice choice = TypeFromDialog(c.mode, c.entry, c.path);
    EXPECT_EQ(choice.file_type_index, c.type) << c.what;
    EXPECT_EQ(choice.path, c.written_path ? c.written_path : c.path) << c.what;
  }
}

TEST(FileTypes, PreselectedEntry) {
  struct Case {
    LoadMode mode;
    int type;
    int entry;
  } cases[] = {
      {LoadMode::Open, kTypeOv2, 1},          {LoadMode::Open, kTypeGpi, 5},
      {LoadMode::Import, kTypeCsvAnsi + 2, 6}, {LoadMode::Open, kTypeAscAnsi, 7},
      {LoadMode::Open, kTypePoiAnsi + 1, 8},  {LoadMode::Open, kTypeTabAnsi + 2, 9},
      {LoadMode::Save, kTypeGpx, 4},          {LoadMode::Save, kTypeGpi, 1},
      {LoadMode::Save, kTypeCsvAnsi, 5},      {LoadMode::Export, kTypeTabAnsi + 2, 16},
      {LoadMode::Save, kTypeAsc, 8},          {LoadMode::Save, kTypeFavourites, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreselectedEntry(c.mode, c.type), c.entry) << int(c.mode) << " type " << c.type;
}

TEST(FileTypes, FilterListsCarryTextAndPattern) {
  ASSERT_EQ(OpenFilters().size(), 9u);
  ASSERT_EQ(SaveFilters().size(), 16u);
  EXPECT_EQ(FilterLabel(OpenFilters()[0]), u"Fichero TomTom POI (*.ov2)");
  EXPECT_EQ(FilterLabel(SaveFilters()[6]), u"Fichero Texto, UTF-8 Separado por Coma (*.csv)");
  EXPECT_EQ(OpenFilters()[8].pattern, u"*.txt");
  EXPECT_EQ(FiltersFor(LoadMode::Export).size(), 16u);
  EXPECT_EQ(FiltersFor(LoadMode::Import).size(), 9u);
  EXPECT_EQ(FileDialogTitleId(LoadMode::Export), 14213);
  // Every entry's chosen type is an index the dispatch knows how to handle, and
  // reopening the written type preselects the same Save entry.
  for (int entry = 1; entry <= 16; ++entry) {
    std::u16string path = u"/d/x" + std::u16string(SaveFilters()[entry - 1].pattern.substr(1));
    FileChoice choice = TypeFromDialog(LoadMode::Save, entry, path);
    EXPECT_EQ(PreselectedEntry(LoadMode::Save, choice.file_type_index), entry) << entry;
  }
}

TEST(FileTypes, PathsOpenedWithoutDialog) {
  EXPECT_EQ(TypeFromExtension(u"/a/b.OV2"), kTypeOv2);
  EXPECT_EQ(TypeFromExtension(u"/a/b.poi"), kTypePoi);
  EXPECT_EQ(TypeFromExtension(u"/a/b.txt"), kTypeTabText);
  EXPECT_TRUE(IsOpenableExtension(u"/a/b.TXT"));
  EXPECT_FALSE(IsOpenableExtension(u"/a/b.dat"));
  EXPECT_FALSE(IsOpenableExtension(u"/a/b"));
  EXPECT_EQ(TitleOf(u"/a/b.c/name.part.ov2"), u"name.part");
  EXPECT_EQ(TitleOf(u"C:\\x\\y.kml"), u"y");
  EXPECT_EQ(FolderOf(u"/a/b/c.ov2"), u"/a/b");
  EXPECT_EQ(SaveTypeFromExtension(u"/a/x.csv", SaveEncoding::Utf8, false).file_type_index, kTypeCsvAnsi + 2);
  EXPECT_EQ(SaveTypeFromExtension(u"/a/x.csv", SaveEncoding::Utf8, true).file_type_index, kTypePhonebook);
}

}  // namespace
}  // namespace quill
