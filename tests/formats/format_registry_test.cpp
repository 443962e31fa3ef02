#include "formats/format_registry.h"

#include <gtest/gtest.h>

#include "formats/file_types.h"
#include "support/file_type_printer.h"

namespace quill {
namespace {

// The numbers kept outside the program and the types they stand for.
TEST(FormatRegistry, OutsideNumbersAndTypesConvertBothWays) {
  struct Case {
    int index;
    FileType type;
    int back;  // the number the type gives again
  };
  const Case cases[] = {
      {0, {FileFormat::Favourites}, 0},
      {1, {FileFormat::Ov2}, 1},
      {2, {FileFormat::Phonebook}, 2},
      {5, {FileFormat::Gpi}, 5},
      {6, {FileFormat::Csv}, 6},
      {9, {FileFormat::TabText}, 9},
      {10, {FileFormat::Csv, TextEncoding::Ansi, true}, 10},
      {12, {FileFormat::Csv, TextEncoding::Utf8, true}, 12},
      {14, {FileFormat::Asc, TextEncoding::Unicode, true}, 14},
      {18, {FileFormat::Poi, TextEncoding::Utf8, true}, 18},
      {19, {FileFormat::TabText, TextEncoding::Ansi, true}, 19},
      {21, {FileFormat::TabText, TextEncoding::Utf8, true}, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const std::optional<FileType> type = FileTypeFromIndex(c.index);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(*type, c.type);
    EXPECT_EQ(IndexOfFileType(*type), c.back);
  }
  for (int outside : {-1, 22, 100}) EXPECT_FALSE(FileTypeFromIndex(outside).has_value()) << outside;
  // KMZ came after the numbers: it has none, and takes none of the text variants'.
  EXPECT_EQ(IndexOfFileType({FileFormat::Kmz}), -1);
  // A format without encodings ignores one it is given.
  EXPECT_EQ(IndexOfFileType({FileFormat::Kml, TextEncoding::Utf8, true}), 3);
}

// Each dialog entry reads or writes the type of its own row.
TEST(FormatRegistry, DialogEntriesFollowTheRows) {
  struct Case {
    LoadMode mode;
    int entry;
    const char16_t* path;
    FileType type;
  };
  const Case cases[] = {
      {LoadMode::Open, 2, u"/a/list.txt", {FileFormat::Phonebook}},
      {LoadMode::Open, 9, u"/a/list.txt", {FileFormat::TabText}},
      {LoadMode::Open, 5, u"/a/x.gpi", {FileFormat::Gpi}},
      {LoadMode::Open, 10, u"/a/x.kmz", {FileFormat::Kmz}},
      {LoadMode::Save, 1, u"/a/x.ov2", {FileFormat::Ov2}},
      {LoadMode::Save, 2, u"/a/x.txt", {FileFormat::Phonebook}},
      {LoadMode::Save, 6, u"/a/x.csv", {FileFormat::Csv, TextEncoding::Unicode, true}},
      {LoadMode::Save, 10, u"/a/x.asc", {FileFormat::Asc, TextEncoding::Utf8, true}},
      {LoadMode::Save, 16, u"/a/x.txt", {FileFormat::TabText, TextEncoding::Utf8, true}},
      {LoadMode::Export, 13, u"/a/x.poi", {FileFormat::Poi, TextEncoding::Utf8, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(TypeFromDialog(c.mode, c.entry, c.path).type, c.type);
    EXPECT_EQ(PreselectedEntry(c.mode, c.type), c.entry);
  }
  EXPECT_EQ(OpenFilters().size(), 10u);
  EXPECT_EQ(SaveFilters().size(), 16u);
}

}  // namespace
}  // namespace quill
