// Geocoding runs: the client's own time per row against a loopback server that keeps
// its connection open (the server answers at once, so what is measured is request
// building, HTTP, answer reading and the cell updates), and all-rows mode over a
// million rows that all have their coordinates (nothing to ask: the filter, the
// throttled progress text and Esc test).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/document.h"
#include "core/row_operations.h"
#include "net/curl_http_client.h"
#include "online/geocode_run.h"

namespace quill {
namespace {

std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void Fill(Document& doc, int rows, bool with_coordinates) {
  doc.journal.SetState(JournalState::Replaying);
  for (int r = 0; r < rows; ++r) {
    const int row = InsertPoiRow(doc, kAppendRow, Text("POI " + std::to_string(r)), false);
    SetPoiCell(doc, row, kColComment, Text("Calle Mayor " + std::to_string(r) + ", Madrid"));
    if (!with_coordinates) continue;
    SetPoiCell(doc, row, kColLng, u"-3.70379");
    SetPoiCell(doc, row, kColLat, u"40.41678");
  }
  doc.journal.SetState(JournalState::NewStep);
}

// Counts what the status bar would be asked to do.
class CountingStatus : public StatusSink {
 public:
  void ShowStatusText(std::u16string_view) override { ++texts; }
  void ShowProgressBar(int) override {}
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  bool PumpMessages(bool) override {
    ++pumps;
    return false;
  }
  long texts = 0, pumps = 0;
};

// A server of its own rather than the tests' one: without TCP_NODELAY the answer's
// second write waits for the client's delayed ACK, and that wait would be measured.
class NoDelayServer {
 public:
  NoDelayServer() {
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~NoDelayServer() {
    server_.stop();
    thread_.join();
  }
  httplib::Server& server() { return server_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

void BM_ThousandRowsLoopback(benchmark::State& state) {
  NoDelayServer loopback;
  loopback.server().Get("/maps/api/geocode/xml", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("<GeocodeResponse><status>OK</status><result><formatted_address>" + q.get_param_value("address") +
                      ", Espa\xC3\xB1"
                      "a</formatted_address><geometry><location><lat>40.41678</lat><lng>-3.70379"
                      "</lng></location></geometry></result></GeocodeResponse>",
                  "application/xml");
  });
  const GeocoderConfig config{GeocoderProtocol::kGoogle, loopback.Url(), ""};
  constexpr int kRows = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    Document doc;
    Fill(doc, kRows, false);
    CountingStatus status;
    CurlHttpClient http({}, GeocodeTimeouts());
    state.ResumeTiming();
    const GeocodeRunResult result =
        RunGeocode(doc, GeocodeCommand::kCoordinates, config, {&http, &status, nullptr, {}});
    if (result.requests != kRows || result.message != 0) state.SkipWithError("run did not ask every row");
  }
  state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThousandRowsLoopback)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_MillionRowsNothingToAsk(benchmark::State& state) {
  static Document* doc = [] {
    auto* d = new Document;
    Fill(*d, 1000000, true);
    return d;
  }();
  const GeocoderConfig config{GeocoderProtocol::kGoogle, "http://127.0.0.1:9", ""};
  CurlHttpClient http({}, GeocodeTimeouts());
  CountingStatus status;
  for (auto _ : state) {
    const GeocodeRunResult result =
        RunGeocode(*doc, GeocodeCommand::kCoordinates, config, {&http, &status, nullptr, {}});
    if (result.requests != 0 || result.handled != 1000000) state.SkipWithError("rows were asked");
  }
  state.counters["status_texts"] = static_cast<double>(status.texts) / static_cast<double>(state.iterations());
  state.counters["pumps"] = static_cast<double>(status.pumps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MillionRowsNothingToAsk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
