// The URL that hands a POI to the desktop service as a favourite.
#include "device/favourite_url.h"

#include <gtest/gtest.h>

#include "core/coordinates.h"
#include "editing/editing_fixture.h"

namespace quill {
namespace {

using testing::AddRows;

// Each row is name, longitude, latitude and two empty fields. Ampersand and percent become spaces,
// while "#" is escaped so it cannot start a fragment. For example, "Bar & Grill" becomes space,
// space, space between the words, which is three %20.
TEST(FavouriteUrlTest, NamesAndCoordinatesAreWrittenSoNothingEndsAFieldEarly) {
  struct Case {
    const char* what;
    std::u16string name;
    std::string url;
  } cases[] = {
      {"ampersand and spaces", u"Bar & Grill", "tomtomhome:geo:lat=41.38500&long=2.17340&name=Bar%20%20%20Grill"},
      {"percent becomes a space", u"50% off", "tomtomhome:geo:lat=41.38500&long=2.17340&name=50%20%20off"},
      {"hash cannot start a fragment", u"Bar #1", "tomtomhome:geo:lat=41.38500&long=2.17340&name=Bar%20%231"},
      {"non-ASCII as UTF-8 escapes", u"Café", "tomtomhome:geo:lat=41.38500&long=2.17340&name=Caf%C3%A9"},
  };
  for (const Case& c : cases) {
    Document doc;
    AddRows(doc, {{c.name, u"2.17340", u"41.38500", u"", u""}});
    EXPECT_EQ(FavouriteUrl(doc, 0), c.url) << c.what;
  }
}

// The cells hold DMS text with compass letters, yet the URL must carry signed decimals with five
// places.
TEST(FavouriteUrlTest, ShownCoordinateFormsLeaveAsSignedDecimals) {
  Document doc;
  doc.display.dms_format = true;
  doc.display.compass_direction = true;
  AddRows(doc, {{u"Oeste", ReformatCoordinate(doc.display, u"-3.70379", Axis::Lng),
                 ReformatCoordinate(doc.display, u"-40.41678", Axis::Lat), u"", u""}});
  ASSERT_NE(doc.table.GetCell(0, kColLng), u"-3.70379");  // really shown in another form
  EXPECT_EQ(FavouriteUrl(doc, 0), "tomtomhome:geo:lat=-40.41678&long=-3.70379&name=Oeste");
}

TEST(FavouriteUrlTest, LongNamesAreCutAndRowsWithoutBothCoordinatesCannotBeFavourites) {
  Document doc;
  AddRows(doc, {{std::u16string(300, u'a'), u"1.00000", u"2.00000", u"", u""}, {u"Sin latitud", u"1.0", u"", u"", u""}});
  const std::string url = FavouriteUrl(doc, 0);
  // "name=" is five characters, so subtracting 5 measures only the name, which a 300-character
  // name cuts to 255. Row 1 lacks a latitude, and row 2 does not exist.
  EXPECT_EQ(url.size() - url.find("name=") - 5, 255u);
  EXPECT_TRUE(CanBeFavourite(doc, 0));
  EXPECT_FALSE(CanBeFavourite(doc, 1));
  EXPECT_FALSE(CanBeFavourite(doc, 2));
}

// A non-empty QUILLMAP_FAVOURITE_HANDLER wins whatever the desktop reports. An empty one counts as
// unset. Without it, xdg-open is used when the desktop check passes, and otherwise there is no
// handler.
TEST(FavouriteUrlTest, HandlerIsTheNamedProgramElseTheDesktopOpenerElseNone) {
  struct Case {
    const char* named;
    bool desktop_default;
    std::optional<std::string> handler;
  } cases[] = {
      {"/opt/home/bin/take-favourite", false, "/opt/home/bin/take-favourite"},
      {"/opt/home/bin/take-favourite", true, "/opt/home/bin/take-favourite"},
      {nullptr, true, "xdg-open"},
      {"", true, "xdg-open"},
      {nullptr, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The fake environment answers only the handler key and returns nullptr for every other key.
    auto env = [&](const char* key) { return std::string(key) == "QUILLMAP_FAVOURITE_HANDLER" ? c.named : nullptr; };
    EXPECT_EQ(FavouriteHandler(env, [&] { return c.desktop_default; }), c.handler);
  }
}

}  // namespace
}  // namespace quill
