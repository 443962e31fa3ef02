// Request URLs, answers of both protocols and the per-row rules, without a server.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "online/geocode_answer.h"
#include "online/geocode_rows.h"
#include "online/geocode_url.h"

namespace quill {
namespace {

// Every byte outside letters, digits and "-._~" is percent-encoded with upper-case hex. So the
// UTF-8 bytes of "ñ", C3 B1, become "%C3%B1", and a space becomes "%20".
TEST(GeocodeUrlTest, QueryValuesKeepOnlyUnreservedCharacters) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"Calle Mayor 1", "Calle%20Mayor%201"},
      {"Bar & Grill #2", "Bar%20%26%20Grill%20%232"},
      {"a+b?c=d%e/f", "a%2Bb%3Fc%3Dd%25e%2Ff"},
      {"Az09-._~", "Az09-._~"},
      {"Espa\xC3\xB1"
       "a",
       "Espa%C3%B1a"},
  };
  for (const auto& c : kCases) EXPECT_EQ(EncodeQueryValue(c.in), c.out) << c.in;
}

// Google requests go to /maps/api/geocode/xml with sensor=false and, only when the key is
// non-empty, an encoded key ("k&1" becomes "k%261"). Nominatim requests go to /search or /reverse
// with format=jsonv2 and never carry the key.
TEST(GeocodeUrlTest, RequestsOfBothProtocols) {
  const GeocoderConfig google{GeocoderProtocol::kGoogle, "http://h:1", ""};
  const GeocoderConfig keyed{GeocoderProtocol::kGoogle, "http://h:1", "k&1"};
  const GeocoderConfig osm{GeocoderProtocol::kNominatim, "http://h:1", "ignored"};
  EXPECT_EQ(AddressRequestUrl(google, u"Calle Mayor 1"),
            "http://h:1/maps/api/geocode/xml?address=Calle%20Mayor%201&sensor=false");
  EXPECT_EQ(AddressRequestUrl(keyed, u"x"), "http://h:1/maps/api/geocode/xml?address=x&sensor=false&key=k%261");
  // The comma between latitude and longitude is written raw, not as %2C.
  EXPECT_EQ(PositionRequestUrl(google, u"40.41678", u"-3.70379"),
            "http://h:1/maps/api/geocode/xml?latlng=40.41678,-3.70379&sensor=false");
  // Search adds limit=1; reverse does not.
  EXPECT_EQ(AddressRequestUrl(osm, u"A & B"), "http://h:1/search?q=A%20%26%20B&format=jsonv2&limit=1");
  EXPECT_EQ(PositionRequestUrl(osm, u"40.41678", u"-3.70379"),
            "http://h:1/reverse?lat=40.41678&lon=-3.70379&format=jsonv2");
}

TEST(GeocodeUrlTest, LongAddressIsCutOnACharacterBoundaryAndNeverSilently) {
  const GeocoderConfig osm{GeocoderProtocol::kNominatim, "http://h", ""};
  // 400 two-byte characters: 800 bytes, cut to 383 whole ones (766 bytes).
  const std::string url = AddressRequestUrl(osm, std::u16string(400, u'\u00F1'));
  std::string expected;
  for (int i = 0; i < 383; ++i) expected += "%C3%B1";
  EXPECT_EQ(url, "http://h/search?q=" + expected + "&format=jsonv2&limit=1");
  // Long but within the limit: the whole value, however long the URL grows.
  const std::string ampersands = AddressRequestUrl(osm, std::u16string(700, u'&'));
  // 700 one-byte characters are under the 766 bytes kept by the cut above, so nothing is dropped
  // even though encoding triples them to 2100 characters. The cut counts raw bytes, not encoded
  // ones.
  EXPECT_EQ(ampersands.size(), std::string("http://h/search?q=&format=jsonv2&limit=1").size() + 700 * 3);
}

// The same answer as the run test's GoogleFound, without line breaks or an XML declaration.
std::string Found(const std::string& address, const std::string& lat, const std::string& lng) {
  return "<GeocodeResponse><status>OK</status><result><formatted_address>" + address +
         "</formatted_address><geometry><location><lat>" + lat + "</lat><lng>" + lng +
         "</lng></location></geometry></result></GeocodeResponse>";
}

// Markers match regardless of case, and entities are decoded once, so "&amp;lt;" stays "&lt;". Lat
// and lng are read only inside a location block that follows the address; an address start marker
// with no status still reads as found.
TEST(GeocodeAnswerTest, MarkerAnswers) {
  const struct {
    const char* name;
    std::string body;
    GeocodeStatus status;
    std::optional<std::u16string> address, lat, lng;
  } kCases[] = {
      {"found", Found("Calle Mayor, Madrid", "40.4", "-3.7"), GeocodeStatus::kFound, u"Calle Mayor, Madrid", u"40.4",
       u"-3.7"},
      {"markers without case",
       "<STATUS>ok</STATUS><Formatted_Address>X</FORMATTED_ADDRESS><Location><LAT>1</LAT>"
       "<lng>2</lng></LOCATION>",
       GeocodeStatus::kFound, u"X", u"1", u"2"},
      {"entities decoded", Found("Bar &amp; Grill &#35;2 &lt;&#x41;&gt; &amp;lt;", "1", "2"), GeocodeStatus::kFound,
       u"Bar & Grill #2 <A> &lt;", u"1", u"2"},
      {"address without end", "<formatted_address>X", GeocodeStatus::kFound, std::nullopt, std::nullopt, std::nullopt},
      {"value outside the block",
       "<formatted_address>X</formatted_address><location><lat>1</lat></location><lng>2</lng>", GeocodeStatus::kFound,
       u"X", u"1", std::nullopt},
      {"block before the address",
       "<location><lat>1</lat><lng>2</lng></location><formatted_address>X</formatted_address>", GeocodeStatus::kFound,
       u"X", std::nullopt, std::nullopt},
      {"zero results", "<status>ZERO_RESULTS</status>", GeocodeStatus::kNoResult, {}, {}, {}},
      {"over limit, any case", "<status>over_query_limit</status>", GeocodeStatus::kOverQueryLimit, {}, {}, {}},
      {"denied", "<status>REQUEST_DENIED</status>", GeocodeStatus::kRequestDenied, {}, {}, {}},
      {"other status", "<status>INVALID_REQUEST</status>", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"no status", "<html>404</html>", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"empty", "", GeocodeStatus::kUnreadable, {}, {}, {}},
  };
  // Each case checks the status and all three optional values; nullopt means the value was not
  // read.
  for (const auto& c : kCases) {
    const GeocodeAnswer a = ReadMarkerAnswer(c.body);
    EXPECT_EQ(a.status, c.status) << c.name;
    EXPECT_EQ(a.address, c.address) << c.name;
    EXPECT_EQ(a.lat, c.lat) << c.name;
    EXPECT_EQ(a.lng, c.lng) << c.name;
  }
}

TEST(GeocodeAnswerTest, MarkerAnswerIsReadOnlyUpToItsCap) {
  const std::string found = "<formatted_address>X</formatted_address>";
  // The padding is sized so that the address end marker finishes exactly at kMarkerAnswerCap
  // bytes.
  const std::string padded(kMarkerAnswerCap - found.size(), ' ');
  EXPECT_EQ(ReadMarkerAnswer(padded + found).address, u"X") << "ends exactly at the cap";
  // One extra leading space pushes the end marker past the cap, and the address is lost.
  EXPECT_EQ(ReadMarkerAnswer(padded + " " + found).address, std::nullopt) << "end marker one byte past the cap";
  // 70000 spaces leave no marker within the cap, not even a status, so the answer is unreadable.
  EXPECT_EQ(ReadMarkerAnswer(std::string(70000, ' ') + found).status, GeocodeStatus::kUnreadable);
}

// Search answers are an array and reverse answers an object. HTTP 429 and 403 map to over-limit
// and denied whatever the body, while a 500 is unreadable even with a valid body.
TEST(GeocodeAnswerTest, NominatimAnswers) {
  const struct {
    const char* name;
    int http;
    std::string body;
    GeocodeStatus status;
    std::optional<std::u16string> address, lat, lng;
  } kCases[] = {
      {"search", 200, R"([{"display_name":"Sol, Madrid, Espa\u00f1a","lat":"40.4","lon":"-3.7"}])",
       GeocodeStatus::kFound, u"Sol, Madrid, Espa\u00F1a", u"40.4", u"-3.7"},
      {"reverse", 200, R"({"display_name":"A & B","lat":"1.5","lon":"2.5"})", GeocodeStatus::kFound, u"A & B", u"1.5",
       u"2.5"},
      {"numbers", 200, R"([{"display_name":"X","lat":1.5,"lon":-2}])", GeocodeStatus::kFound, u"X", u"1.5", u"-2"},
      {"no position", 200, R"([{"display_name":"X"}])", GeocodeStatus::kFound, u"X", std::nullopt, std::nullopt},
      {"empty search", 200, "[]", GeocodeStatus::kNoResult, {}, {}, {}},
      {"reverse finds nothing", 200, R"({"error":"Unable to geocode"})", GeocodeStatus::kNoResult, {}, {}, {}},
      {"too many requests", 429, "", GeocodeStatus::kOverQueryLimit, {}, {}, {}},
      {"forbidden", 403, "<html>blocked</html>", GeocodeStatus::kRequestDenied, {}, {}, {}},
      {"server error", 500, "[]", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"empty body", 200, "", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"not json", 200, "<html>", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"name of a wrong type", 200, R"([{"display_name":5}])", GeocodeStatus::kUnreadable, {}, {}, {}},
      {"array of numbers", 200, "[1]", GeocodeStatus::kUnreadable, {}, {}, {}},
  };
  // Numeric lat and lon become the text "1.5" and "-2", and a result with a name but no position
  // still counts as found.
  for (const auto& c : kCases) {
    const GeocodeAnswer a = ReadNominatimAnswer(c.http, c.body);
    EXPECT_EQ(a.status, c.status) << c.name;
    EXPECT_EQ(a.address, c.address) << c.name;
    EXPECT_EQ(a.lat, c.lat) << c.name;
    EXPECT_EQ(a.lng, c.lng) << c.name;
  }
}

// The address is the text before the first ASCII or full-width opening parenthesis, with
// surrounding spaces trimmed. A comment that starts with a parenthesis gives an empty address.
TEST(GeocodeRowsTest, CommentIsCutAtTheFirstParenthesis) {
  EXPECT_EQ(AddressOfComment(u"Calle Mayor 1 (casa)"), u"Calle Mayor 1");
  EXPECT_EQ(AddressOfComment(u"Sol 2\uFF08x) (y)"), u"Sol 2");
  EXPECT_EQ(AddressOfComment(u"(solo)"), u"");
  EXPECT_EQ(AddressOfComment(u"  Gran V\u00EDa  "), u"Gran V\u00EDa");
}

// The comment keeps its text when the answer equals it regardless of case, adds only ", Spain" or
// ", España", or holds the comment's characters in order followed only by a country. "Sol,
// Francia" and answers naming more places count as a rewrite.
TEST(GeocodeRowsTest, CommentTakesTheAddressUnlessItAlreadySaysIt) {
  const struct {
    const char16_t* sent;
    const char16_t* address;
    bool rewrite;
  } kCases[] = {
      {u"Calle Mayor 1", u"calle mayor 1", false},         // equal without case
      {u"Calle Mayor 1", u"Calle Mayor 1, Spain", false},  // only the country added
      {u"Calle Mayor 1", u"Calle Mayor 1, Espa\u00F1a", false},
      {u"Calle Mayor 1", u"Calle Mayor, 1, Spain", false},        // the comment's characters in order, to the end
      {u"Calle Mayor 1", u"Calle Mayor 1, Madrid, Spain", true},  // more than the country
      {u"Calle Mayor 1", u"Plaza Mayor, Madrid", true},
      {u"\u00C1vila", u"\u00E1vila, Spain", false},  // case of non-ASCII letters
      {u"Sol", u"Sol, Francia", true},
  };
  // A failure prints the answer converted to UTF-8.
  for (const auto& c : kCases) EXPECT_EQ(CommentTakesAddress(c.sent, c.address), c.rewrite) << Utf16ToUtf8(c.address);
}

}  // namespace
}  // namespace quill
