/*
 * Tests the HTML that BuildMapPage writes: table texts embedded as script literals that stay data,
 * which rows get markers, how coordinates, font and language are written, when a tile server
 * enters the security policy, how a bad nonce is handled and the order of the page's pieces.
 * ReadLiteral and MarkerLines read marker lines back out of the page the way a script engine
 * would, so texts can be compared with what went in.
 */
#include "online/map_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "editing/editing_fixture.h"
#include "online/map_script_text.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;

// Reads a '...' literal the way a script engine would, from `at` (just after the
// quote) to the closing quote; `at` ends after it.
std::u16string ReadLiteral(const std::string& page, std::size_t& at) {
  std::u16string out;
  std::string plain;
  auto flush = [&] {
    out += Utf8ToUtf16(plain);
    plain.clear();
  };
  while (at < page.size() && page[at] != '\'') {
    if (page[at] != '\\') {
      plain.push_back(page[at++]);
      continue;
    }
    flush();
    // This read assumes a character always follows a backslash.
    const char kind = page[at + 1];
    const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
    if (digits == 0) {
      out.push_back(static_cast<char16_t>(kind));
      at += 2;
      continue;
    }
    out.push_back(static_cast<char16_t>(std::stoi(page.substr(at + 2, digits), nullptr, 16)));
    at += 2 + digits;
  }
  flush();
  // Steps past the closing quote.
  ++at;
  return out;
}

// Coordinates are kept as the raw page text so tests can check their exact form.
struct MarkerLine {
  std::u16string name;
  std::string lat, lng;
  std::u16string phone, comment;
};

// A marker line starts with a tab, '[' and a quote; after the name literal come ", " and latitude,
// ", " and longitude, then ", '" before the phone and again before the comment, which is why the
// offsets are 2 and 3.
std::vector<MarkerLine> MarkerLines(const std::string& page) {
  std::vector<MarkerLine> lines;
  const std::string head = "\t['";
  for (std::size_t at = page.find(head); at != std::string::npos; at = page.find(head, at)) {
    at += head.size();
    MarkerLine line;
    line.name = ReadLiteral(page, at);
    const std::size_t lat_end = page.find(',', at + 2);  // after "', "
    line.lat = page.substr(at + 2, lat_end - at - 2);
    const std::size_t lng_end = page.find(',', lat_end + 2);
    line.lng = page.substr(lat_end + 2, lng_end - lat_end - 2);
    at = lng_end + 3;
    line.phone = ReadLiteral(page, at);
    at += 3;
    line.comment = ReadLiteral(page, at);
    lines.push_back(line);
  }
  return lines;
}

// Searching again from at + 1 means overlapping matches are each counted.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Only the nonce is set, so no tile server is given.
MapPageOptions Offline() {
  MapPageOptions o;
  o.nonce = "abc123";
  return o;
}

// Each text goes into both name and comment; the page must still hold exactly three script
// openings and closings, one with the nonce, and reading the marker line back must give the same
// text.
TEST(MapPageTest, HostileTextsStayDataAndComeBackWhole) {
  const std::u16string hostile[] = {
      u"</script><script>alert(1)</script>",
      u"O'Brien \"quoted\" & <b>bold</b>",
      u"line\u2028break\u2029para",
      u"ends in a backslash\\",
      u"\\' escaped quote already",
      u"tab\there\x01\x1f\x7f",
      u"<!-- comment --> ]]> `${x}`",
      u"caf\u00e9 \u6771\u4eac \U0001F600",
  };
  for (const std::u16string& text : hostile) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    Document doc;
    AddRows(doc, {Cells{text, u"2.5", u"48.1", u"+34 91", text}});
    const std::string page = BuildMapPage(doc, Offline()).html;
    // the library's two tags and the page's own block, nothing more
    EXPECT_EQ(Count(page, "<script"), 3u);
    EXPECT_EQ(Count(page, "</script"), 3u);
    EXPECT_EQ(Count(page, "<script nonce=\"abc123\">"), 1u);
    EXPECT_EQ(page.find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(page.find("\xE2\x80\xA9"), std::string::npos);
    const std::vector<MarkerLine> lines = MarkerLines(page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, text);
    EXPECT_EQ(lines[0].comment, text);
    EXPECT_EQ(lines[0].phone, u"+34 91");
  }
}

TEST(MapPageTest, LoneSurrogateBecomesReplacementCharacter) {
  std::string out;
  AppendScriptString(out, std::u16string(u"a") + char16_t(0xD800) + u"b");
  EXPECT_EQ(out, "a\xEF\xBF\xBD" "b");
  out.clear();
  AppendJsonString(out, u"<'\"\\\n\u2028>");
  EXPECT_EQ(out, R"("\u003c\u0027\u0022\u005c\u000a\u2028\u003e")");
}

// Nothing selected and everything selected both show every row with coordinates; C has no latitude
// and is never shown, so selecting only C shows none. marker_rows always matches the shown count.
TEST(MapPageTest, SelectionChoosesRows) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {"nothing selected: every row with coordinates", {}, {u"A", u"B", u"D"}},
      {"one selected: only that row", {1}, {u"B"}},
      {"some selected", {0, 3}, {u"A", u"D"}},
      {"all selected: every row", {0, 1, 2, 3}, {u"A", u"B", u"D"}},
      {"only a row without latitude selected", {2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    AddRows(doc, {Cells{u"A", u"1", u"2", u"", u""}, Cells{u"B", u"3", u"4", u"", u""},
                  Cells{u"C", u"5", u"", u"", u""}, Cells{u"D", u"-7", u"-8", u"", u""}});
    for (int row : c.selected) doc.table.SetSelected(row, true);
    const MapPage page = BuildMapPage(doc, Offline());
    std::vector<std::u16string> names;
    for (const MarkerLine& line : MarkerLines(page.html)) names.push_back(line.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(page.marker_rows.size(), c.names.size());
  }
}

// Degree-minute-second and compass input give the same signed decimals as plain input, written
// latitude first; -0.000001 rounds to zero and is written without a sign.
TEST(MapPageTest, CoordinatesAreWrittenAsSignedDecimals) {
  struct Case {
    DisplaySettings display;
    Cells cells;
    const char* lat;
    const char* lng;
  };
  DisplaySettings dms;
  dms.dms_format = true;
  DisplaySettings compass;
  compass.compass_direction = true;
  const Case cases[] = {
      {DisplaySettings{}, {u"plain", u"-3.70379", u"40.41678", u"", u""}, "40.41678", "-3.70379"},
      {dms, {u"dms", u"-3 42 13.64", u"40 25 0.41", u"", u""}, "40.41678", "-3.70379"},
      {compass, {u"compass", u"W 3.70379", u"N 40.41678", u"", u""}, "40.41678", "-3.70379"},
      {DisplaySettings{}, {u"negative zero", u"-0.000001", u"0", u"", u""}, "0.00000", "0.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.cells[0]));
    Document doc;
    doc.display = c.display;
    AddRows(doc, {c.cells});
    const std::vector<MarkerLine> lines = MarkerLines(BuildMapPage(doc, Offline()).html);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lat, c.lat);
    EXPECT_EQ(lines[0].lng, c.lng);
  }
}

// Heights 0, 12 and -20 give 13px, 16px and 20px; language 99 falls back to the code for 0. The
// font name loses its quotes, brace and angle brackets, and Rgb(1, 2, 255) is written as #0102ff.
TEST(MapPageTest, FontAndLanguageFillTheirPlaces) {
  struct Case {
    int height;
    int language;
    const char* size;
    const char* code;
  };
  const Case cases[] = {{0, 0, " 13px ", "\"es\""}, {12, 4, " 16px ", "\"zh-TW\""}, {-20, 8, " 20px ", "\"ja\""},
                        {0, 99, " 13px ", "\"es\""}};
  for (const Case& c : cases) {
    Document doc;
    MapPageOptions o = Offline();
    o.font.name = u"Bad\"}</style><script>";
    o.font.height = c.height;
    o.font.color = Rgb(1, 2, 255);
    o.language = c.language;
    const std::string page = BuildMapPage(doc, o).html;
    EXPECT_NE(page.find(c.size), std::string::npos) << c.height;
    EXPECT_NE(page.find(std::string("var e_szGoogleLang = ") + c.code), std::string::npos) << c.language;
    EXPECT_NE(page.find("\"Bad/stylescript\";"), std::string::npos);
    EXPECT_NE(page.find("color: #0102ff;"), std::string::npos);
  }
}

// Only an http or https origin with a plain host reaches img-src, with {s} turned into a wildcard
// subdomain; a quote in the host or a file URL drops the tile URL entirely. TileUrlTemplate adds
// /{z}/{x}/{y}.png only when no placeholders are present.
TEST(MapPageTest, TileServerReachesThePolicyOnlyWhenItIsAPlainOrigin) {
  struct Case {
    std::optional<std::string> url;
    const char* policy_images;
    const char* script_url;
  };
  const Case cases[] = {
      {std::nullopt, "img-src 'self' data:;", "var e_szTileUrl = \"\";"},
      {"http://127.0.0.1:8080/{z}/{x}/{y}.png", "img-src 'self' data: http://127.0.0.1:8080;",
       "var e_szTileUrl = \"http://127.0.0.1:8080/{z}/{x}/{y}.png\";"},
      {"https://{s}.tile.example.org/{z}/{x}/{y}.png", "img-src 'self' data: https://*.tile.example.org;",
       "var e_szTileUrl = \"https://{s}.tile.example.org/{z}/{x}/{y}.png\";"},
      {"http://evil\"host/{z}/{x}/{y}", "img-src 'self' data:;", "var e_szTileUrl = \"\";"},
      {"file:///etc/{z}/{x}/{y}", "img-src 'self' data:;", "var e_szTileUrl = \"\";"},
  };
  for (const Case& c : cases) {
    Document doc;
    MapPageOptions o = Offline();
    o.tile_url = c.url;
    const std::string page = BuildMapPage(doc, o).html;
    EXPECT_NE(page.find(c.policy_images), std::string::npos) << c.url.value_or("none");
    EXPECT_NE(page.find(c.script_url), std::string::npos) << c.url.value_or("none");
  }
  EXPECT_EQ(TileUrlTemplate("https://tile.openstreetmap.org"), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
  EXPECT_EQ(TileUrlTemplate("http://a/t/{z}/{y}/{x}.jpg"), "http://a/t/{z}/{y}/{x}.jpg");
}

// A nonce with markup characters is replaced, so none of it reaches the page and the script count
// stays three.
TEST(MapPageTest, NonceThatIsNotPlainIsReplaced) {
  Document doc;
  MapPageOptions o = Offline();
  o.nonce = "x\"><script>";
  const std::string page = BuildMapPage(doc, o).html;
  EXPECT_EQ(page.find("x\">"), std::string::npos);
  EXPECT_EQ(Count(page, "<script"), 3u);
}

// Each piece is searched from where the previous one was found, which enforces their order.
TEST(MapPageTest, PiecesComeInTheirOrder) {
  Document doc;
  AddRows(doc, {Cells{u"A", u"1", u"2", u"", u""}});
  const std::string page = BuildMapPage(doc, Offline()).html;
  const char* pieces[] = {"<!DOCTYPE html>", "Content-Security-Policy", "leaflet/leaflet.js", "<style nonce=",
                          "#InfoWnd, #IqrDirInfo", "</style>", "<script nonce=", "function PutGoogleMaps",
                          "var e_bLngFirst", "var e_bFlashRoute", "\t['A'", "function LoadMarker(", "AddMarkerRows();",
                          "var e_szGoogleLang", "</script>\n</head>", "<div id=\"Map\">", "</html>"};
  std::size_t at = 0;
  for (const char* piece : pieces) {
    const std::size_t found = page.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
}

}  // namespace
}  // namespace quill
