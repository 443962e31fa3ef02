// Detection runs: how often the device is tried, and what a found device is.
#include "device/device_detection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono_literals;

// Only the status and body are set; the rest keeps HttpResult's defaults.
HttpResult Page(int status, std::string body) {
  HttpResult result;
  result.status = status;
  result.body = std::move(body);
  return result;
}

// A device that answers what the test says, on a clock that moves only when waited on.
class FakeDevice : public HttpClient {
 public:
  std::map<std::string, HttpResult> answers;  // by URL; others cannot connect
  // Every URL requested, in order, including the ones that failed.
  std::vector<std::string> asked;
  // Fake time, moved only by the wait callback, so the detection loop runs without sleeping.
  std::chrono::steady_clock::time_point now{};

  void SetTimeouts(const HttpTimeouts&) override {}
  HttpResult Get(std::string_view url, std::size_t) override {
    asked.emplace_back(url);
    auto found = answers.find(std::string(url));
    if (found != answers.end()) return found->second;
    // An unknown URL fails with status 0 and a connection error, as an absent device would.
    return {0, {}, HttpError::kCouldNotConnect, "refused"};
  }
  // Delete and Post resolve like Get, so they are recorded in `asked` too.
  HttpResult Delete(std::string_view url) override { return Get(url, 0); }
  HttpResult Post(std::string_view url, const std::vector<HttpHeader>&, std::string_view) override {
    return Get(url, 0);
  }
  // Hands the detector the fake clock. Every wait advances it and returns true, meaning the wait
  // was not stopped.
  DetectionTiming Timing() {
    DetectionTiming timing;
    timing.now = [this] { return now; };
    timing.wait = [this](std::chrono::milliseconds how_long) {
      now += how_long;
      return true;
    };
    return timing;
  }
};

// With nothing answering, a device that was absent is tried 16 times with one-second waits, while
// one already known gets a single try. In both cases the first probe goes to the pois folder.
TEST(DeviceDetectionTest, AttemptsFollowThePreviousState) {
  const struct {
    const char* name;
    bool was_connected;
    std::size_t attempts;
  } cases[] = {
      {"from no device: once a second for sixteen seconds", false, 16},
      {"a device already known: one attempt", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice device;
    DeviceLink link(device, "http://device");
    DetectionResult result = DetectDevice(link, c.was_connected, device.Timing());
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(device.asked.size(), c.attempts);
    EXPECT_EQ(device.asked.front(), "http://device/personal/pois");
  }
}

// Any HTTP answer from the pois URL, even a 404, counts as connected. A 200 from /dumps marks a
// dump device, and a 200 from /personal/screendump with /dumps not found marks a screendump
// device.
TEST(DeviceDetectionTest, AFoundDeviceIsProbedForItsKind) {
  const struct {
    const char* name;
    std::map<std::string, HttpResult> answers;
    int kind;
  } cases[] = {
      {"dump device",
       {{"http://device/personal/pois", Page(404, "not found")}, {"http://device/dumps", Page(200, "<html>dumps</html>")}},
       kDeviceKindDumps},
      {"screendump device",
       {{"http://device/personal/pois", Page(200, "<html>")},
        {"http://device/dumps", Page(404, "<html>404</html>")},
        {"http://device/personal/screendump", Page(200, "<html>shots</html>")}},
       kDeviceKindScreendump},
      {"no capture folder", {{"http://device/personal/pois", Page(200, "<html>")}}, kDeviceKindNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice device;
    device.answers = c.answers;
    DeviceLink link(device, "http://device");
    DetectionResult result = DetectDevice(link, false, device.Timing());
    EXPECT_TRUE(result.connected);
    EXPECT_EQ(result.kind, c.kind);
  }
}

// A wait that returns false ends the loop after the first failed attempt, with no device reported.
TEST(DeviceDetectionTest, AStoppedWaitEndsTheRun) {
  FakeDevice device;
  DeviceLink link(device, "http://device");
  DetectionTiming timing = device.Timing();
  timing.wait = [](std::chrono::milliseconds) { return false; };
  EXPECT_FALSE(DetectDevice(link, false, timing).connected);
  EXPECT_EQ(device.asked.size(), 1u);
}

// Each encoded state must decode back to itself, while an empty payload, the value 2 or two bytes
// all decode to nothing.
TEST(DeviceDetectionTest, StateMessagesBetweenCopies) {
  for (bool connected : {false, true}) {
    EXPECT_EQ(DecodeDeviceStateMessage(EncodeDeviceStateMessage(connected)), connected);
  }
  const std::vector<std::vector<std::uint8_t>> malformed = {{}, {2}, {1, 0}};
  for (const auto& payload : malformed) EXPECT_EQ(DecodeDeviceStateMessage(payload), std::nullopt);
}

}  // namespace
}  // namespace quill
