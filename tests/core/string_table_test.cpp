#include "core/string_table.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(StringTable, TextsStandAsQuoted) {
  EXPECT_EQ(LoadText(14219), u"El contenido del archivo es desconocido\n\n%s");
  EXPECT_EQ(LoadText(13111), u"Leyendo datos del archivo...  %d%%");
  EXPECT_EQ(LoadText(14318), u"Fijo");
  EXPECT_EQ(LoadText(14329), u"Paso a nivel sin barreras");
  EXPECT_EQ(LoadText(msg::kReady), u"Listo");
  EXPECT_EQ(LoadText(14103), u"Telf");
  EXPECT_TRUE(LoadText(99999).empty());
  EXPECT_EQ(MenuText(1062), u"Acerca de Quillmap...");
}

// Texts that hold double quotes of their own, and the request paths and page parts that are put together
// around them: each must stand whole, not cut at its first inner quote.
TEST(StringTable, TextsWithInnerQuotesStandWhole) {
  const struct {
    int id;
    std::u16string_view text;
  } cases[] = {
      {msg::kPageMapTypeScript, u"<script src=\"file:///%s\" type=\"text/javascript\"></script>\r\n"},
      {msg::kPageMarkerImageUrl, u"var e_szMarkerImgUrl = \"file:///%s/MarkerImage/\";\r\n"},
      {msg::kPageStyleStart,
       u"<style type=\"text/css\">\r\nhtml, body, #Map\r\n{\r\n\tmargin:   0px;\r\n\twidth:    100%;\r\n"
       u"\theight:   100%;\r\n\tfont:     12px Arial;\r\n\toverflow: hidden;\r\n}\r\n"},
      {msg::kPageMapScript,
       u"<script src=\"%s/maps?file=api&v=2&key=M9zCR8gI3CbzZQPEw_u-oggNCKU_0KKoJ38DDum_0oLW5o_ofWmlfdsxbPJh"
       u"U_E5FUZji8TLIWUf1KFIsiL9jv&hl=%s\" type=\"text/javascript\"></script>\r\n"},
      {msg::kGeocodeByAddress, u"/maps/api/geocode/xml?address=%s&sensor=false"},
      {msg::kGeocodeByCoordinates, u"/maps/api/geocode/xml?latlng=%s,%s&sensor=false"},
      {msg::kEphemerisUrlGlobalLocate, u"/download/Ephemeris.cab?type=ephemeris&eeProvider=globalLocate&devicecode=1"},
      {msg::kEphemerisUrlSirfStar, u"/download/Ephemeris.cab?type=ephemeris&eeProvider=SiRFStarIII&devicecode=2"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadText(c.id), c.text) << c.id;
}

TEST(FormatText, FillsPlaceholdersAsPrintfDoes) {
  EXPECT_EQ(FormatMessage(14219, {u"a.ov2"}), u"El contenido del archivo es desconocido\n\na.ov2");
  EXPECT_EQ(FormatMessage(13111, {42LL}), u"Leyendo datos del archivo...  42%");
  EXPECT_EQ(FormatMessage(14474, {3LL, 7LL, u"P", 12LL, 5LL, 9LL}), u"Nuevo POI 3/7 PM 12:05:09");
  EXPECT_EQ(FormatText(u"%05d|%-3s|%3s|%.2s", {42LL, u"ab", u"c", u"xyz"}), u"00042|ab |  c|xy");
  EXPECT_EQ(FormatText(u"%.1f km", {1.5}), u"1.5 km");
  EXPECT_EQ(FormatText(u"%x %X %u", {255LL, 255LL, -1LL}), u"ff FF 4294967295");
  EXPECT_EQ(FormatText(u"100%% %q %", {}), u"100% %q %");
  // Missing arguments print nothing rather than reading garbage.
  EXPECT_EQ(FormatText(u"a%sb%dc", {}), u"abc");
  // A message box's one argument is text, also where the message shows a number.
  EXPECT_EQ(FormatMessage(14214, {u"12"}), u"Eliminados 12 POIs duplicados");
}

}  // namespace
}  // namespace quill
