// The device protocol at the sizes the issue names: a 10,000-link folder page parsed,
// the open dialog's rows made from it, and a 40 MB .ov2 sent up and fetched down over
// loopback (one connection per command, as the window makes them).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "device/device_link.h"
#include "device/device_scratch.h"
#include "device/open_device_dialog_state.h"
#include "net/curl_http_client.h"

namespace quill {
namespace {

constexpr int kLinks = 10000;
// 40 << 20 is 41,943,040 bytes, that is 40 MiB.
constexpr std::size_t kBigFile = 40u << 20;

std::string BigPage() {
  std::string page = "<html><body><table>";
  for (int i = 0; i < kLinks; ++i) {
    // Names with i % 4 == 3 end in .bmp and the rest in .ov2, so the parse meets both kinds mixed:
    // 2,500 .bmp and 7,500 .ov2 out of 10,000.
    const std::string file = "Conjunto " + std::to_string(i) + (i % 4 == 3 ? ".bmp" : ".ov2");
    // Each row holds a link, a time whose minutes run through i % 60, and a size from 1 to 900 KB.
    page += "<tr><td><a href=\"/personal/pois/" + file + "\">" + file + "</a></td><td>12/01/2024 10:" +
            std::to_string(i % 60) + "</td><td>" + std::to_string(i % 900 + 1) + " KB</td></tr>\n";
  }
  return page + "</table></body></html>";
}

void BM_ListingParse10k(benchmark::State& state) {
  const std::string page = BigPage();
  for (auto _ : state) {
    DeviceListing listing;
    benchmark::DoNotOptimize(ParseDeviceListing(page, DeviceMode::kPoiFiles, 0, listing));
  }
}
BENCHMARK(BM_ListingParse10k)->Unit(benchmark::kMillisecond);

void BM_OpenDialogRows10k(benchmark::State& state) {
  DeviceListing listing;
  // Parsed once outside the loop, so only the building of the dialog's rows is timed.
  ParseDeviceListing(BigPage(), DeviceMode::kPoiFiles, 0, listing);
  for (auto _ : state) {
    OpenDeviceDialogState dialog(listing, u"Favorites");
    benchmark::DoNotOptimize(dialog.rows().data());
  }
}
BENCHMARK(BM_OpenDialogRows10k)->Unit(benchmark::kMillisecond);

// A device on 127.0.0.1 that serves one big file and takes uploads.
class LoopbackDevice {
 public:
  // The served file is kBigFile bytes, each 0x02.
  LoopbackDevice() : file_(kBigFile, '\x02') {
    server_.Get("/personal/pois/big.ov2", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(file_, "application/octet-stream");
    });
    // httplib would parse a multipart body; the device takes it as it comes.
    server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
      // The const_cast lets the handler erase the header in place. Returning Unhandled passes the
      // request on to the normal routes.
      const_cast<httplib::Request&>(request).headers.erase("Content-Type");
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // The overload taking a ContentReader streams the body. Its chunks are counted and dropped,
    // never kept.
    server_.Post("/personal/pois", [](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& reader) {
      std::size_t received = 0;
      reader([&received](const char*, std::size_t length) {
        received += length;
        return true;
      });
      // Any non-empty body is answered 200, an empty one 400.
      response.status = received > 0 ? 200 : 400;
    });
    // The port is picked by the system, and the call returns it for Url.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The server listens on its own thread. The constructor then waits until it runs, so the first
    // request cannot come before the listener is up.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackDevice() {
    // stop comes before join: the listening thread only ends once the server is stopped.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string file_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

void BM_Download40MB(benchmark::State& state) {
  LoopbackDevice device;
  DeviceScratch scratch;
  for (auto _ : state) {
    // The client and link are made inside the loop, so every iteration pays for its own connection
    // setup.
    CurlHttpClient http({}, DeviceHttpTimeouts());
    DeviceLink link(http, device.Url());
    // Any non-zero return counts as a failed download.
    if (link.Download(u"big", DeviceMode::kPoiFiles, 0, true, scratch.File("big.ov2"), DownloadTarget::kScratchFile) != 0) state.SkipWithError("download");
  }
  // The bytes processed are the iterations times 41,943,040.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBigFile));
}
BENCHMARK(BM_Download40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Upload40MB(benchmark::State& state) {
  LoopbackDevice device;
  DeviceScratch scratch;
  // The file to upload is written once, before any timing.
  std::ofstream(scratch.File("big.ov2"), std::ios::binary) << std::string(kBigFile, '\x02');
  for (auto _ : state) {
    CurlHttpClient http({}, DeviceHttpTimeouts());
    DeviceLink link(http, device.Url());
    // A non-zero code from Upload is a failure, and that code goes into the skip message.
    if (int code = link.Upload(u"big", scratch.File("big.ov2"), 1)) state.SkipWithError(("upload failed: " + std::to_string(code)).c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBigFile));
}
// Real time also counts the waits on the server thread, which the main thread's CPU time would
// miss.
BENCHMARK(BM_Upload40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
