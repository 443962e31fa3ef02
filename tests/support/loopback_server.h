#pragma once
// An HTTP server on 127.0.0.1 for tests: answers with the handlers a test sets and
// keeps every request it received so the test can look at what was sent.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quill::test {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query exactly as they came on the request line
  httplib::Headers headers;  // names compare without case
  std::string body;
  int remote_port = -1;  // tells connections apart

  bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
  // The first value of `name`, or empty.
  std::string Header(const std::string& name) const;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer();  // listening on a free port when it returns
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `target`.
  std::string Url(std::string_view target) const;

  // Requests with this method and path (without the query) go to `handler`.
  void Handle(const std::string& method, const std::string& path, Handler handler);
  // Requests no other handler takes; without one they get 404.
  void HandleAll(Handler handler);

  std::vector<RecordedRequest> Requests() const;

  // For handlers that stall: waits `how_long`, or less when the server is stopping.
  // Returns false once it is stopping.
  bool Pause(std::chrono::milliseconds how_long) const;

 private:
  void Answer(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  mutable std::condition_variable stop_signal_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
  Handler fallback_;
  std::vector<RecordedRequest> requests_;
};

// A loopback port nothing listens on (bound and closed again), for connect failures.
int ClosedLoopbackPort();

}  // namespace quill::test
