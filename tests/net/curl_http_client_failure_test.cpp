// How the curl client ends transfers that go wrong: no server, a silent server, the
// user's Esc, and a proxy setting that must not apply to loopback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "net/curl_http_client.h"
#include "support/loopback_server.h"

namespace quill {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using test::LoopbackServer;

// Sets environment variables (null: unset) and puts the old values back.
class ScopedEnvironment {
 public:
  // Saves each variable's old value before changing it, with nullopt for one that was unset, so
  // the destructor can unset it again rather than set it to an empty string.
  explicit ScopedEnvironment(std::vector<std::pair<std::string, const char*>> values) {
    for (auto& [name, value] : values) {
      const char* old = getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      Set(name, value);
    }
  }
  ~ScopedEnvironment() {
    // Restores the variables in the order they were given.
    for (auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
  }

 private:
  static void Set(const std::string& name, const char* value) {
    // A null value removes the variable rather than setting it to an empty string.
    if (value != nullptr) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A status bar whose Esc test answers true from the `stop_at`-th call on.
class EscAfterCalls : public StatusSink {
 public:
  explicit EscAfterCalls(int stop_at) : stop_at_(stop_at) {}
  void ShowStatusText(std::u16string_view) override {}
  void ShowProgressBar(int) override {}
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  // Counts every call, but reports Esc only on calls that ask for the test and only once `calls`
  // has reached stop_at_. A test reads `calls` to see how often the client pumped.
  bool PumpMessages(bool test_esc) override {
    ++calls;
    return test_esc && calls >= stop_at_;
  }
  int calls = 0;

 private:
  int stop_at_;
};

// Streams one byte every 20 ms for two seconds.
void SetTrickle(LoopbackServer& server) {
  // Each call of the provider writes one byte and then pauses 20 ms. At offset 100 the stream
  // ends, so the whole answer takes about 100 × 20 ms = 2 s. The stream goes on only while the
  // provider returns true, and here that is whatever Pause returns.
  server.HandleAll([&server](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&server](std::size_t offset, httplib::DataSink& sink) {
      if (offset == 100) {
        sink.done();
        return true;
      }
      sink.write("x", 1);
      return server.Pause(milliseconds(20));
    });
  });
}

TEST(CurlHttpClientFailureTest, ClosedPortIsCouldNotConnect) {
  CurlHttpClient client;
  auto start = steady_clock::now();
  // The 100 passed to Get is the byte cap. A port with no listener must fail as kCouldNotConnect,
  // with error text, no status, and well within a second.
  HttpResult result = client.Get("http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/", 100);
  EXPECT_EQ(result.error, HttpError::kCouldNotConnect);
  EXPECT_FALSE(result.error_text.empty());
  EXPECT_EQ(result.status, 0);
  EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
}

TEST(CurlHttpClientFailureTest, ServerThatGoesSilentAfterTheHeadersIsAbandoned) {
  LoopbackServer server;
  server.Handle("GET", "/quick", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("quick", "text/plain");
  });
  server.Handle("GET", "/silent", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&server](std::size_t, httplib::DataSink&) {
      server.Pause(std::chrono::seconds(10));
      return false;
    });
  });
  CurlHttpClient client({}, {milliseconds(2000), std::chrono::seconds(1)});
  // The silent answer comes on the connection the first request opened.
  ASSERT_TRUE(client.Get(server.Url("/quick"), 100).ok());
  auto start = steady_clock::now();
  // Headers with status 200 arrive, then the provider holds for 10 s without writing. The result
  // must keep the status, report kStalled, and come between 900 ms and 3.5 s after the request
  // starts.
  HttpResult result = client.Get(server.Url("/silent"), 100);
  auto elapsed = steady_clock::now() - start;
  EXPECT_EQ(result.error, HttpError::kStalled) << result.error_text;
  EXPECT_EQ(result.status, 200);
  EXPECT_GE(elapsed, milliseconds(900));
  EXPECT_LT(elapsed, milliseconds(3500));
}

TEST(CurlHttpClientFailureTest, EscThroughThePumpCancelsASlowTransfer) {
  LoopbackServer server;
  SetTrickle(server);
  EscAfterCalls status_bar(5);
  // Esc is reported from the fifth pump call on. The 1 MiB byte cap is far above the 100 bytes
  // sent, so only the cancel can end the transfer before the 2 s trickle does. No partial body may
  // be kept, and `calls` staying at 5 shows the client stops pumping once it sees Esc.
  CurlHttpClient client(PumpWithEsc(&status_bar));
  auto start = steady_clock::now();
  HttpResult result = client.Get(server.Url("/slow"), 1 << 20);
  EXPECT_EQ(result.error, HttpError::kCancelled);
  EXPECT_TRUE(result.body.empty());
  EXPECT_EQ(status_bar.calls, 5);
  EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
}

TEST(CurlHttpClientFailureTest, PumpRunsWhileWaitingForALateAnswer) {
  LoopbackServer server;
  server.HandleAll([&server](const httplib::Request&, httplib::Response& response) {
    server.Pause(milliseconds(300));
    response.set_content("late", "text/plain");
  });
  int pumps = 0;
  // This pump never reports Esc; it only counts how often the client calls it while the server
  // holds the answer for 300 ms.
  CurlHttpClient client([&pumps] {
    ++pumps;
    return false;
  });
  HttpResult result = client.Get(server.Url("/late"), 100);
  EXPECT_TRUE(result.ok()) << result.error_text;
  EXPECT_EQ(result.body, "late");
  // Polls wait at most 50 ms, so the window is painted several times in 300 ms.
  EXPECT_GE(pumps, 4);
}

TEST(CurlHttpClientFailureTest, ProxyFromTheEnvironmentIsNotUsedForLoopback) {
  LoopbackServer server;  // first, so the dead proxy's port cannot be the server's
  server.HandleAll([](const httplib::Request&, httplib::Response& response) {
    response.set_content("direct", "text/plain");
  });
  std::string dead_proxy = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
  // Every proxy variable points at a closed port and both no_proxy spellings are removed, so a
  // request sent through the proxy would fail to connect. The old values come back when
  // `environment` is destroyed at the end of the test.
  ScopedEnvironment environment({{"http_proxy", dead_proxy.c_str()},
                                 {"HTTP_PROXY", dead_proxy.c_str()},
                                 {"all_proxy", dead_proxy.c_str()},
                                 {"ALL_PROXY", dead_proxy.c_str()},
                                 {"no_proxy", nullptr},
                                 {"NO_PROXY", nullptr}});
  CurlHttpClient client;
  // Both the numeric address and the name localhost must reach the server directly.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    HttpResult result = client.Get("http://" + std::string(host) + ":" + std::to_string(server.port()) + "/", 100);
    EXPECT_TRUE(result.ok()) << result.error_text;
    EXPECT_EQ(result.body, "direct");
  }
}

}  // namespace
}  // namespace quill
