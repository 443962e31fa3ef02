// Whole runs of both commands against geocoders on 127.0.0.1.
#include "online/geocode_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/distances.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "core/undo_redo.h"
#include "editing/editing_fixture.h"
#include "net/curl_http_client.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::Column;
using testing::Select;
using namespace std::chrono_literals;

// Builds a complete XML answer with status OK and one result. The three values are pasted in
// unchanged, so any "&" in an address must already be written as an entity, as the
// reserved-characters test does with "&amp;".
std::string GoogleFound(const std::string& address, const std::string& lat, const std::string& lng) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n"
         "  <formatted_address>" +
         address + "</formatted_address>\n  <geometry>\n   <location>\n    <lat>" + lat + "</lat>\n    <lng>" + lng +
         "</lng>\n   </location>\n  </geometry>\n </result>\n</GeocodeResponse>\n";
}

// Builds an answer that carries only a status word and no result block. It serves the
// ZERO_RESULTS, OVER_QUERY_LIMIT, REQUEST_DENIED and unrecognised-status cases.
std::string GoogleStatus(const std::string& word) {
  return "<GeocodeResponse><status>" + word + "</status></GeocodeResponse>";
}

// Each test gets its own loopback server, document, prompter and status recorder. The prompter
// records the message ids shown, and the status recorder collects status texts and scripts Esc
// presses through esc_at.
class GeocodeRunTest : public ::testing::Test {
 protected:
  // Every run targets the loopback server's base URL with an empty key, so Google requests carry
  // no key parameter. The fixture's wait_ is passed along, so tests that leave it empty get real
  // pauses.
  GeocodeRunResult Run(GeocodeCommand command, GeocoderProtocol protocol = GeocoderProtocol::kGoogle) {
    const GeocoderConfig config{protocol, server_.Url(""), ""};
    return RunGeocode(doc_, command, config, {&http_, &status_, &prompter_, wait_});
  }
  // The address= or q= values the server received, decoded.
  std::vector<std::string> Queries() const {
    // Collects each request's full target (path plus the still-encoded query) in arrival order.
    // Tests compare these to whole strings such as
    // "/maps/api/geocode/xml?address=Calle%20Mayor%201&sensor=false".
    std::vector<std::string> out;
    for (const auto& r : server_.Requests()) out.push_back(r.target);
    return out;
  }
  void AnswerGoogle(std::function<std::string(const httplib::Request&)> answer) {
    // Replaces any handler on the Google XML path. The callback sees each request, so a test can
    // pick its answer from the "address" or "latlng" parameter.
    server_.Handle("GET", "/maps/api/geocode/xml", [answer](const httplib::Request& q, httplib::Response& r) {
      r.set_content(answer(q), "application/xml; charset=UTF-8");
    });
  }

  test::LoopbackServer server_;
  // Both timeouts are one second, which lets the never-answering test end well under its
  // five-second bound even though its handler pauses for ten seconds.
  CurlHttpClient http_{{}, HttpTimeouts{1000ms, std::chrono::seconds(1)}};
  Document doc_;
  testing::ScriptedPrompter prompter_;
  testing::RecordingStatus status_;
  // Empty by default, in which case the run really pauses, as the over-query-limit test measures.
  // Tests that set it record or skip the pauses instead.
  std::function<void(std::chrono::milliseconds)> wait_;
};

TEST_F(GeocodeRunTest, CoordinatesOfACommentWithAnotherAddressRewriteTheComment) {
  // Cells per row are name, longitude, latitude, an empty fourth cell and the comment.
  AddRows(doc_, {{u"Casa", u"", u"", u"", u"Calle Mayor 1 (casa)"}, {u"Sol", u"", u"", u"", u"Puerta del Sol, Spain"}});
  // Only the text before the parenthesis is sent for the first row, so the handler matches "Calle
  // Mayor 1" and answers with a longer address.
  AnswerGoogle([](const httplib::Request& q) {
    if (q.get_param_value("address") == "Calle Mayor 1")
      return GoogleFound(
          "Calle Mayor, 1, 28013 Madrid, Espa\xC3\xB1"
          "a",
          "40.4167754", "-3.7037902");
    return GoogleFound("Puerta del Sol, Spain", "40.41694", "-3.70361");
  });
  // No row is selected, so the run covers all rows; both rows lack coordinates and both are asked.
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  EXPECT_EQ(result.message, 0);
  EXPECT_EQ(result.handled, 2);
  EXPECT_EQ(Queries(),
            (std::vector<std::string>{"/maps/api/geocode/xml?address=Calle%20Mayor%201&sensor=false",
                                      "/maps/api/geocode/xml?address=Puerta%20del%20Sol%2C%20Spain&sensor=false"}));
  // Coordinates are rounded to five decimals: -3.7037902 becomes -3.70379 and 40.4167754 becomes
  // 40.41678.
  EXPECT_EQ(Column(doc_, kColLng), (std::vector<std::u16string>{u"-3.70379", u"-3.70361"}));
  EXPECT_EQ(Column(doc_, kColLat), (std::vector<std::u16string>{u"40.41678", u"40.41694"}));
  // The first answer adds more than a country, so the whole original comment, parenthesis
  // included, gets " => " and the address appended. The second answer repeats the sent text, so
  // that comment stays as it was.
  EXPECT_EQ(Column(doc_, kColComment),
            (std::vector<std::u16string>{u"Calle Mayor 1 (casa) => Calle Mayor, 1, 28013 Madrid, Espa\u00F1a",
                                         u"Puerta del Sol, Spain"}));
  EXPECT_TRUE(doc_.modified);
  // A run that succeeds shows no message.
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(GeocodeRunTest, AddressesKeepTheCountryOnlyAfterANumberPrefix) {
  // Row C has a latitude but no longitude.
  AddRows(doc_, {{u"A", u"1.00000", u"2.00000", u"", u"old"},
                 {u"B", u"-3.50000", u"40.25000", u"", u""},
                 {u"C", u"", u"40.00000", u"", u"keeps nothing"}});
  Select(doc_, {0, 1, 2});
  AnswerGoogle([](const httplib::Request& q) {
    // The latlng parameter is latitude first, then longitude, so row A (longitude 1, latitude 2)
    // sends "2.00000,1.00000".
    return q.get_param_value("latlng") == "2.00000,1.00000" ? GoogleFound("No. 5, Calle X, Spain", "2", "1")
                                                            : GoogleFound("Calle X 5, Spain", "40.25", "-3.5");
  });
  EXPECT_EQ(Run(GeocodeCommand::kAddresses).message, 0);
  EXPECT_EQ(server_.Requests().size(), 2u) << "a row without both coordinates sends nothing";
  // Row B loses its trailing country, while row A's answer, which begins with a "No. 5" prefix, is
  // kept whole. Row C sent nothing, yet it ends with an empty comment.
  EXPECT_EQ(Column(doc_, kColComment), (std::vector<std::u16string>{u"No. 5, Calle X, Spain", u"Calle X 5", u""}));
}

TEST_F(GeocodeRunTest, AllRowsModeAsksOnlyRowsThatLackTheResult) {
  // Full already has both coordinates and Half has only a longitude. Paren's comment is entirely
  // in parentheses, so its address is empty.
  AddRows(doc_, {{u"Full", u"1.00000", u"2.00000", u"", u"Somewhere"},
                 {u"Half", u"1.00000", u"", u"", u"Gran Via"},
                 {u"Paren", u"", u"", u"", u"(nada)"}});
  AnswerGoogle([](const httplib::Request&) {
    return GoogleFound(
        "Gran V\xC3\xAD"
        "a, Madrid",
        "40.42", "-3.70");
  });
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  // All three rows count as handled, though only Half reaches the server.
  EXPECT_EQ(result.handled, 3);
  ASSERT_EQ(server_.Requests().size(), 1u);
  // The answer's latitude "40.42" is padded to five decimals, "40.42000".
  EXPECT_EQ(Column(doc_, kColLat), (std::vector<std::u16string>{u"2.00000", u"40.42000", u""}));
  EXPECT_EQ(Column(doc_, kColComment)[1], u"Gran Via => Gran V\u00EDa, Madrid");

  server_.HandleAll({});
  // An empty selection again means all rows. Half now has coordinates and Paren still has no
  // address, so the second run sends no request.
  Select(doc_, {});
  EXPECT_EQ(Run(GeocodeCommand::kCoordinates).handled, 3) << "rows with the result count as handled";
  EXPECT_EQ(server_.Requests().size(), 1u)
      << "the row with only \"(nada)\" is still without coordinates, but sends nothing";
}

TEST_F(GeocodeRunTest, ZeroResultsEmptiesTheCoordinatesAndKeepsTheComment) {
  AddRows(doc_, {{u"A", u"1.00000", u"2.00000", u"", u"Nowhere 9"}});
  Select(doc_, {0});
  // ZERO_RESULTS clears both coordinates but leaves the name and comment untouched.
  AnswerGoogle([](const httplib::Request&) { return GoogleStatus("ZERO_RESULTS"); });
  EXPECT_EQ(Run(GeocodeCommand::kCoordinates).message, 0);
  EXPECT_EQ(testing::Rows(doc_)[0], (Cells{u"A", u"", u"", u"", u"Nowhere 9"}));
}

TEST_F(GeocodeRunTest, ReservedCharactersArriveAsPartOfTheAddress) {
  // The ampersand, hash, plus, percent, question mark and equals sign would each end or change the
  // query if they were sent raw.
  AddRows(doc_, {{u"A", u"", u"", u"", u"Bar & Grill #2 + 50% ?x=1"}});
  std::string received;
  AnswerGoogle([&received](const httplib::Request& q) {
    received = q.get_param_value("address");
    return GoogleFound("Bar &amp; Grill #2, Madrid", "1", "2");
  });
  Run(GeocodeCommand::kCoordinates);
  // The server's decoded parameter equals the comment byte for byte, so every reserved character
  // was percent-encoded on the way out.
  EXPECT_EQ(received, "Bar & Grill #2 + 50% ?x=1");
  EXPECT_EQ(Column(doc_, kColComment)[0], u"Bar & Grill #2 + 50% ?x=1 => Bar & Grill #2, Madrid") << "&amp; decoded";
}

TEST_F(GeocodeRunTest, NominatimSearchAndReverse) {
  // Row A needs coordinates from its comment; row B has coordinates but no comment, which drives
  // the reverse request.
  AddRows(doc_, {{u"A", u"", u"", u"", u"Bar & Grill #2"}, {u"B", u"-3.70379", u"40.41678", u"", u""}});
  server_.Handle("GET", "/search", [](const httplib::Request& q, httplib::Response& r) {
    EXPECT_EQ(q.get_param_value("q"), "Bar & Grill #2");
    EXPECT_EQ(q.get_param_value("format"), "jsonv2");
    r.set_content(R"([{"display_name":"Bar & Grill, Madrid, Espa\u00f1a","lat":"40.1","lon":"-3.2"}])",
                  "application/json");
  });
  server_.Handle("GET", "/reverse", [](const httplib::Request& q, httplib::Response& r) {
    // Reverse requests pass the row's latitude and longitude as the separate lat and lon
    // parameters.
    EXPECT_EQ(q.get_param_value("lat"), "40.41678");
    EXPECT_EQ(q.get_param_value("lon"), "-3.70379");
    r.set_content(R"({"display_name":"Sol, Madrid, Espa\u00f1a","lat":"40.41678","lon":"-3.70379"})",
                  "application/json");
  });
  EXPECT_EQ(Run(GeocodeCommand::kCoordinates, GeocoderProtocol::kNominatim).message, 0);
  // The search answer's "-3.2" and "40.1" are stored with five decimals.
  EXPECT_EQ(testing::Rows(doc_)[0],
            (Cells{u"A", u"-3.20000", u"40.10000", u"", u"Bar & Grill #2 => Bar & Grill, Madrid, Espa\u00F1a"}));
  // In all-rows mode the addresses run asks only row B, because row A already has a comment; the
  // /reverse checks would fail if row A were sent. The answer's trailing ", España" is dropped
  // from the comment.
  EXPECT_EQ(Run(GeocodeCommand::kAddresses, GeocoderProtocol::kNominatim).message, 0);
  EXPECT_EQ(Column(doc_, kColComment)[1], u"Sol, Madrid");
  // Every request, search and reverse alike, carries the same fixed User-Agent header.
  for (const auto& r : server_.Requests()) EXPECT_EQ(r.Header("User-Agent"), "Quillmap");
}

TEST_F(GeocodeRunTest, OverQueryLimitAsksTheSameRowAgainAfterHalfASecond) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}});
  int calls = 0;
  std::vector<std::chrono::steady_clock::time_point> times;
  AnswerGoogle([&calls, &times](const httplib::Request&) {
    times.push_back(std::chrono::steady_clock::now());
    // The first two calls answer OVER_QUERY_LIMIT and the third finds the address, so the same row
    // is sent three times.
    return ++calls < 3 ? GoogleStatus("OVER_QUERY_LIMIT") : GoogleFound("Calle 1, Madrid", "1", "2");
  });
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  EXPECT_EQ(result.message, 0);
  EXPECT_EQ(result.requests, 3);
  ASSERT_EQ(times.size(), 3u);
  // Each retry comes at least 500 ms after the previous request, because wait_ is empty and the
  // run really pauses.
  EXPECT_GE(times[1] - times[0], 500ms);
  EXPECT_GE(times[2] - times[1], 500ms);
  EXPECT_EQ(Column(doc_, kColLat)[0], u"1.00000");
  // Retries do not advance the progress count, so every status line reads zero of one rows done.
  for (const auto& text : status_.texts) EXPECT_EQ(text, u" Consultar 0 / 1 registros, presione Esc para detener...");
}

TEST_F(GeocodeRunTest, EscEndsAnEndlessOverQueryLimit) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}});
  AnswerGoogle([](const httplib::Request&) { return GoogleStatus("OVER_QUERY_LIMIT"); });
  std::vector<std::chrono::milliseconds> waits;
  // Recording the waits instead of sleeping keeps this endless retry loop fast.
  wait_ = [&waits](std::chrono::milliseconds ms) { waits.push_back(ms); };
  // Esc is scripted to arrive at the third check, after three requests and three pauses.
  status_.esc_at = {3};
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.requests, 3);
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>(3, 500ms)));
  EXPECT_TRUE(prompter_.asked.empty()) << "Esc shows nothing";
}

TEST_F(GeocodeRunTest, StopsWithAMessageAndKeepsTheRowsBefore) {
  // In each case the first row succeeds and the second row gets the failing answer.
  const struct {
    const char* name;
    GeocodeCommand command;
    std::function<void(httplib::Response&)> answer;
    int message;
  } kCases[] = {
      {"denied", GeocodeCommand::kCoordinates,
       [](httplib::Response& r) { r.set_content(GoogleStatus("REQUEST_DENIED"), "text/xml"); },
       msg::kQueryServiceUnavailable},
      {"empty body", GeocodeCommand::kCoordinates, [](httplib::Response& r) { r.set_content("", "text/xml"); },
       msg::kQueryCoordinatesFailed},
      {"empty body", GeocodeCommand::kAddresses, [](httplib::Response& r) { r.set_content("", "text/xml"); },
       msg::kQueryAddressesFailed},
      {"unknown status", GeocodeCommand::kAddresses,
       [](httplib::Response& r) { r.set_content(GoogleStatus("INVALID_REQUEST"), "text/xml"); },
       msg::kQueryAddressesFailed},
      {"70 KB without markers in reach", GeocodeCommand::kCoordinates,
       [](httplib::Response& r) { r.set_content(std::string(70000, ' ') + GoogleFound("X", "1", "2"), "text/xml"); },
       msg::kQueryCoordinatesFailed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new document for each case keeps edits made by earlier cases from carrying over.
    Document fresh;
    doc_ = std::move(fresh);
    prompter_.asked.clear();
    AddRows(doc_, {{u"A", u"1.00000", u"2.00000", u"", u"First 1"},
                   {u"B", u"1.00000", u"2.00000", u"", u"Second 2"},
                   {u"C", u"1.00000", u"2.00000", u"", u"Third 3"}});
    Select(doc_, {0, 1, 2});
    int calls = 0;
    // Installed anew for each case, replacing the previous handler, with a call counter that
    // starts at zero.
    server_.Handle("GET", "/maps/api/geocode/xml", [&](const httplib::Request&, httplib::Response& r) {
      if (++calls == 1)
        r.set_content(GoogleFound("First 1, Madrid", "1", "2"), "text/xml");
      else
        c.answer(r);
    });
    const GeocodeRunResult result = Run(c.command);
    EXPECT_EQ(result.message, c.message);
    // Only the first row counts as handled, because the run stops at the failure.
    EXPECT_EQ(result.handled, 1);
    EXPECT_EQ(calls, 2) << "the third row is never asked";
    // Exactly one message is shown, the same one returned in result.message.
    EXPECT_EQ(prompter_.ids(), std::vector<int>{c.message});
    // The first row's latitude took the answer's "1", and the rows after it keep their old
    // "2.00000". For addresses, the first comment becomes "First 1, Madrid" and the others stay as
    // they were.
    if (c.command == GeocodeCommand::kCoordinates)
      EXPECT_EQ(Column(doc_, kColLat), (std::vector<std::u16string>{u"1.00000", u"2.00000", u"2.00000"}));
    else
      EXPECT_EQ(Column(doc_, kColComment), (std::vector<std::u16string>{u"First 1, Madrid", u"Second 2", u"Third 3"}));
  }
}

TEST_F(GeocodeRunTest, NominatimLongAnswerIsReadWholeAndAnEmptyOneStops) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1 + 2"}, {u"B", u"", u"", u"", u"Calle 3"}});
  std::string first_query;
  server_.Handle("GET", "/search", [&first_query](const httplib::Request& q, httplib::Response& r) {
    // Every request after the first gets an empty body.
    if (!first_query.empty()) return r.set_content("", "application/json");
    first_query = q.get_param_value("q");
    // 70000 bytes of padding inside an unrelated field, the same size that makes a marker answer
    // unreadable.
    const std::string padding(70000, 'x');
    r.set_content(R"([{"extratags":")" + padding + R"(","display_name":"Calle 1, Madrid","lat":"1","lon":"2"}])",
                  "application/json");
  });
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates, GeocoderProtocol::kNominatim);
  // The plus sign arrives as a plus, not as a space.
  EXPECT_EQ(first_query, "Calle 1 + 2");
  EXPECT_EQ(result.message, msg::kQueryCoordinatesFailed) << "the empty answer";
  // The long answer is parsed whole, so row A gets longitude "2.00000". Row B's empty answer stops
  // the run and leaves its longitude empty.
  EXPECT_EQ(Column(doc_, kColLng), (std::vector<std::u16string>{u"2.00000", u""})) << "the 70 KB answer";
}

TEST_F(GeocodeRunTest, NominatimRefusalsAndLimits) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}, {u"B", u"", u"", u"", u"Calle 2"}});
  int calls = 0;
  server_.Handle("GET", "/search", [&calls](const httplib::Request&, httplib::Response& r) {
    ++calls;
    // A 429 counts as over the limit, so the same row is sent again; the 403 on row B ends the run
    // as service unavailable.
    if (calls == 1)
      r.status = 429;
    else if (calls == 2)
      r.set_content(R"([{"display_name":"Calle 1","lat":"1","lon":"2"}])", "application/json");
    else
      r.status = 403;
  });
  // A no-op wait means the retry after the 429 costs no time.
  wait_ = [](std::chrono::milliseconds) {};
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates, GeocoderProtocol::kNominatim);
  EXPECT_EQ(result.message, msg::kQueryServiceUnavailable);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Column(doc_, kColLng), (std::vector<std::u16string>{u"2.00000", u""}));
}

TEST_F(GeocodeRunTest, ServerThatNeverAnswersEndsTheRunAsNoConnection) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}});
  server_.Handle("GET", "/maps/api/geocode/xml",
                 [this](const httplib::Request&, httplib::Response& r) { server_.Pause(10s); });
  const auto start = std::chrono::steady_clock::now();
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(result.message, msg::kGeocoderConnectFailed);
  EXPECT_EQ(prompter_.ids(), std::vector<int>{msg::kGeocoderConnectFailed});
}

TEST_F(GeocodeRunTest, NoGeocoderOrNoServerIsNoConnection) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}});
  // Having no configuration at all gives the same connect-failed message as a refused connection.
  EXPECT_EQ(RunGeocode(doc_, GeocodeCommand::kCoordinates, std::nullopt, {&http_, &status_, &prompter_, {}}).message,
            msg::kGeocoderConnectFailed);
  const GeocoderConfig closed{GeocoderProtocol::kNominatim,
                              "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()), ""};
  EXPECT_EQ(RunGeocode(doc_, GeocodeCommand::kCoordinates, closed, {&http_, &status_, &prompter_, {}}).message,
            msg::kGeocoderConnectFailed);
  // Neither failure touches the row's comment.
  EXPECT_EQ(Column(doc_, kColComment)[0], u"Calle 1");
}

TEST_F(GeocodeRunTest, OneRunIsOneUndoStepOfItsOwn) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}, {u"B", u"", u"", u"", u"Calle 2"}});
  // Puts the journal into a new-step state and leaves a rename still recording, as a previous
  // command would.
  doc_.journal.SetState(JournalState::NewStep);
  SetPoiCell(doc_, 0, kColName, u"Renamed");  // the previous command, still recording
  AnswerGoogle(
      [](const httplib::Request& q) { return GoogleFound(q.get_param_value("address") + ", Madrid", "1", "2"); });
  // The geocode run must form exactly one undo step of its own, kept apart from the rename, which
  // stays in place.
  testing::ExpectOneUndoStep(doc_, [this] { Run(GeocodeCommand::kCoordinates); });
  EXPECT_EQ(Column(doc_, kColName)[0], u"Renamed");
}

TEST_F(GeocodeRunTest, EscBetweenRowsKeepsWhatWasDone) {
  AddRows(doc_, {{u"A", u"", u"", u"", u"Calle 1"}, {u"B", u"", u"", u"", u"Calle 2"}});
  AnswerGoogle([](const httplib::Request&) { return GoogleFound("Calle, Madrid", "1", "2"); });
  // Esc at the first check lets the first row finish and stops the run before the second request.
  status_.esc_at = {1};
  const GeocodeRunResult result = Run(GeocodeCommand::kCoordinates);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(server_.Requests().size(), 1u);
  // The finished row keeps its new latitude; nothing done before Esc is rolled back.
  EXPECT_EQ(Column(doc_, kColLat), (std::vector<std::u16string>{u"1.00000", u""}));
}

TEST_F(GeocodeRunTest, DistancesFromTheBasePointFollowTheNewCoordinates) {
  // The base row has coordinates, while row A has no position yet.
  AddRows(doc_, {{u"Base", u"-3.70379", u"40.41678", u"", u""}, {u"A", u"", u"", u"", u"Calle 1"}});
  doc_.display.show_distance = true;
  SetBaseRow(doc_, 0, false);
  // Without coordinates, row 1's distance is unknown.
  ASSERT_EQ(doc_.table.Distance(1), DistanceUnknown);
  AnswerGoogle([](const httplib::Request&) { return GoogleFound("Calle 1, Madrid", "40.42678", "-3.70379"); });
  Run(GeocodeCommand::kCoordinates);
  EXPECT_EQ(doc_.base_row, 0);
  // The answer places row A 0.01 degree north of the base at the same longitude. 0.01 × about
  // 111.3 km per degree gives about 1113 m, checked within 2 m.
  EXPECT_NEAR(doc_.table.Distance(1), 1113, 2) << "0.01 degree of latitude";
  // The displayed distance cell is filled in too, not only the stored distance.
  EXPECT_FALSE(doc_.table.GetCell(1, kColDistance).empty());
}

// Answers every request at once and keeps when each came; nothing leaves the process.
class RecordingHttp : public HttpClient {
 public:
  void SetTimeouts(const HttpTimeouts&) override {}
  // Records each URL and answers every request with status 200 and one Nominatim result; the size
  // argument is ignored.
  HttpResult Get(std::string_view url, std::size_t) override {
    urls.emplace_back(url);
    HttpResult result;
    result.status = 200;
    result.body = R"([{"display_name":"X","lat":"1","lon":"2"}])";
    return result;
  }
  // Delete and Post return default-built results.
  HttpResult Delete(std::string_view) override { return {}; }
  HttpResult Post(std::string_view, const std::vector<HttpHeader>&, std::string_view) override { return {}; }
  std::vector<std::string> urls;
};

TEST(GeocodePaceTest, APublicServiceIsAskedAtMostOnceASecond) {
  // One public-looking host and one loopback address. Neither is contacted, because the HTTP
  // client is replaced by RecordingHttp.
  for (const char* base : {"https://nominatim.example.org", "http://127.0.0.1:9"}) {
    SCOPED_TRACE(base);
    Document doc;
    AddRows(doc,
            {{u"A", u"", u"", u"", u"Calle 1"}, {u"B", u"", u"", u"", u"Calle 2"}, {u"C", u"", u"", u"", u"Calle 3"}});
    RecordingHttp http;
    std::chrono::milliseconds waited{0};
    const GeocoderConfig config{GeocoderProtocol::kNominatim, base, ""};
    RunGeocode(doc, GeocodeCommand::kCoordinates, config,
               {&http, nullptr, nullptr, [&waited](std::chrono::milliseconds ms) { waited += ms; }});
    EXPECT_EQ(http.urls.size(), 3u);
    if (std::string_view(base).find("127.0.0.1") == std::string_view::npos) {
      // Three requests need two waits of just under a second each, so the total falls between 1900
      // and 2000 ms.
      EXPECT_GE(waited, 1900ms) << "two waits of almost a second between three requests";
      EXPECT_LE(waited, 2000ms);
    } else {
      EXPECT_EQ(waited, 0ms) << "loopback servers are not paced";
    }
  }
}

}  // namespace
}  // namespace quill
