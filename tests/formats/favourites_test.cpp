#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/favourites_reader.h"
#include "formats/tomtom_code.h"
#include "support/file_type_printer.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

void Put32(std::string& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

// One entry: kind, position, and the name reached through the offsets a, b, c.
std::string Entry(std::uint8_t kind, std::int32_t lng, std::int32_t lat, const std::string& name) {
  std::string e = {4, 0, static_cast<char>(kind), 0, 0, 0, 8, 0};
  Put32(e, lng);
  Put32(e, lat);
  e += std::string("\x08\x00", 2);
  e.resize(26, '\0');
  e.push_back(28);        // a: b lies at entry + 28
  e.push_back('\0');
  e.push_back(27);        // b: c lies at entry + 28 + 27 - 26 = entry + 29
  e.push_back(static_cast<char>(27 + name.size()));  // c
  return e + name;
}

std::vector<Cells> Read(Document& doc, const std::string& bytes, bool all) {
  LoadContext ctx(doc, LoadMode::Import);
  FileType type{FileFormat::Favourites};
  EXPECT_EQ(ReadFavourites(ctx, Bytes(bytes), all, type), 0);
  EXPECT_EQ(type, FileType{FileFormat::Ov2});
  return AllRows(doc);
}

const std::string kFile = std::string(5, 'x') + Entry(3, -370380, 4041680, "Office") +
                          Entry(4, 100000, 200000, "Home") + Entry(9, 300000, 400000, "Recent") +
                          std::string(30, '\0');

TEST(FavouritesReader, ReadsFavouritesOnly) {
  Document doc;
  const auto rows = Read(doc, kFile, false);
  EXPECT_EQ(rows, (std::vector<Cells>{{"Office", "-3.70380", "40.41680", "", ""}}));
  EXPECT_FALSE(doc.table.IsSelected(0));
}

TEST(FavouritesReader, WideNames) {
  std::string wide = ">>";
  for (char16_t c : std::u16string(u"\u6771 A")) {
    const char16_t code = CharToTomTomCode(c);
    wide.push_back(static_cast<char>(code & 0xFF));
    wide.push_back(static_cast<char>(code >> 8));
  }
  Document doc;
  Read(doc, Entry(3, 1, 2, wide) + std::string(30, '\0'), false);
  ASSERT_EQ(doc.table.RowCount(), 1);
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"\u6771 A");
}

TEST(FavouritesReader, WithHomeAndRecentLabelsEveryEntry) {
  Document doc;
  const auto rows = Read(doc, kFile, true);
  const std::vector<Cells> expected = {
      {"Office", "-3.70380", "40.41680", "", "Favorito"},
      {"Home", "1.00000", "2.00000", "", "Casa"},
      {"Recent", "3.00000", "4.00000", "", "Destino reciente"},
  };
  EXPECT_EQ(rows, expected);
  // A second read adds nothing that is already there unchanged.
  EXPECT_EQ(Read(doc, kFile, true), expected);
  // A moved entry is new.
  const std::string moved = Entry(3, -370381, 4041680, "Office") + std::string(30, '\0');
  EXPECT_EQ(Read(doc, moved, true).size(), 4u);
}

TEST(FavouritesReader, OffsetsOutsideTheDataStopSafely) {
  std::string bad_a = Entry(3, 0, 0, "A") + std::string(30, '\0');
  bad_a[26] = 127;  // b beyond the end: the scan ends
  std::string back = std::string(40, '\0') + Entry(3, 0, 0, "B") + std::string(30, '\0');
  back[40 + 26] = static_cast<char>(-100);  // b before the file's start: no entry
  std::string long_name = Entry(3, 0, 0, "C");
  long_name[29] = 127;  // the name runs past the end
  for (const std::string& bytes : {bad_a, back, long_name}) {
    Document doc;
    EXPECT_TRUE(Read(doc, bytes, true).empty());
  }
}

}  // namespace
}  // namespace quill
