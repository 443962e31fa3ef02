/*
 * Checks that ColumnsFromTitles tells a line of column titles from a data row and maps each known
 * title to its column, given the comma-text order as the default layout. Each case names its
 * expected lng, lat, name, comment and phone columns, with -1 for an absent one, or expects no
 * mapping at all.
 */
#include "formats/column_titles.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// The default layout. Its lng and lat positions are where a digit marks the line as a row instead
// of titles.
constexpr TextColumns kCommaOrder{.lng = 0, .lat = 1, .name = 2, .comment = 3, .phone = 4};

struct TitleCase {
  const char* what;
  std::vector<std::u16string_view> fields;
  std::optional<TextColumns> expected;  // lng, lat, name, comment, phone
};

TEST(ColumnTitles, TellTitleLinesFromRowsAndMapTheirColumns) {
  const TitleCase cases[] = {
      {"titles in another order, any case",
       {u"NAME", u"latitude", u"Longitude", u"Phone"},
       TextColumns{2, 1, 0, -1, 3}},
      {"unknown columns are left out", {u"No", u"Lat", u"Lon", u"\"Name\"", u"Date"}, TextColumns{2, 1, 3, -1, -1}},
      {"GIS x and y, German and Spanish",
       {u"X", u"Y", u"Bemerkung", u"L\u00C4NGE", u"Tel\u00E9fono"},
       TextColumns{0, 1, -1, 2, 4}},
      {"the first column of a part wins", {u"lng", u"lat", u"name", u"desc", u"comment"}, TextColumns{0, 1, 2, 3, -1}},
      {"a digit where coordinates stand makes a row", {u"2.29", u"Lat", u"Name"}, std::nullopt},
      {"words without a known title make a row", {u"Norte", u"Sur", u"Casa"}, std::nullopt},
      {"a known title inside a longer word is no title", {u"Latitudes", u"Longitudes", u"Names"}, std::nullopt},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TextColumns> got = ColumnsFromTitles(c.fields, kCommaOrder);
    // A mismatch in whether titles were found stops the whole test, since one of got and expected
    // would then be empty.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->lng, c.expected->lng);
    EXPECT_EQ(got->lat, c.expected->lat);
    EXPECT_EQ(got->name, c.expected->name);
    EXPECT_EQ(got->comment, c.expected->comment);
    EXPECT_EQ(got->phone, c.expected->phone);
  }
}

}  // namespace
}  // namespace quill
