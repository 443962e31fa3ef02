/*
 * A local HTTP server for tests. The constructor routes every method and path to Answer, hiding
 * Content-Type from httplib so bodies stay unparsed. Answer restores the header, records the
 * request and calls the handler registered for its method and path, or the fallback. mutex_ guards
 * the handlers, the record and stopping_, since tests call Handle and Requests while the server
 * thread answers. The destructor wakes any Pause before stopping and joining the thread.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace quill::test {
namespace {

// The header under which Content-Type rides past httplib's parsing.
constexpr char kHiddenContentType[] = "X-Loopback-Content-Type";

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
  auto found = headers.find(name);
  // The first value of name, or an empty string when the header is absent.
  return found == headers.end() ? std::string() : found->second;
}

LoopbackServer::LoopbackServer() {
  auto answer = [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); };
  // Bodies are read raw, so a multipart upload is recorded byte for byte instead of parsed.
  auto read_then_answer = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
    // The request is copied because the reader needs a body to append to.
    httplib::Request with_body = request;
    reader([&with_body](const char* data, std::size_t length) {
      with_body.body.append(data, length);
      // Returning true asks for the next chunk until the body ends.
      return true;
    });
    Answer(with_body, response);
  };
  // httplib parses multipart bodies it is given; the type is hidden from it until Answer
  // (the request object is httplib's own, not const, behind the const reference).
  server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    auto& writable = const_cast<httplib::Request&>(request);
    auto type = writable.headers.find("Content-Type");
    if (type != writable.headers.end()) {
      writable.headers.emplace(kHiddenContentType, type->second);
      writable.headers.erase(type);
    }
    // Unhandled lets routing go on to the per-method handlers below.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Every path matches ".*"; choosing a handler by method and path is left to Answer.
  server_.Get(".*", answer);
  server_.Options(".*", answer);
  server_.Post(".*", read_then_answer);
  server_.Put(".*", read_then_answer);
  server_.Patch(".*", read_then_answer);
  server_.Delete(".*", read_then_answer);
  // Kept-alive connections that stay idle close after one second.
  server_.set_keep_alive_timeout(1);
  // A port of zero or less means no port could be bound.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) std::abort();  // no test can run without it
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the accept loop runs would be lost and the destructor would wait forever.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the lock before the notify, so a waiting Pause sees it and returns
    // false.
    stopping_ = true;
  }
  stop_signal_.notify_all();
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::Url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

void LoopbackServer::Handle(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[{method, path}] = std::move(handler);
}

void LoopbackServer::HandleAll(Handler handler) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(handler);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LoopbackServer::Pause(std::chrono::milliseconds how_long) const {
  std::unique_lock lock(mutex_);
  return !stop_signal_.wait_for(lock, how_long, [this] { return stopping_; });
}

void LoopbackServer::Answer(const httplib::Request& hidden, httplib::Response& response) {
  // The copy gets its Content-Type back, so handlers and the record see the header as sent.
  httplib::Request request = hidden;
  auto type = request.headers.find(kHiddenContentType);
  if (type != request.headers.end()) {
    request.headers.emplace("Content-Type", type->second);
    request.headers.erase(type);
  }
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // The request is recorded before any handler runs, and lookup uses the path without its query.
    requests_.push_back({request.method, request.target, request.headers, request.body, request.remote_port});
    auto found = handlers_.find({request.method, request.path});
    // The handler is copied under the lock and called outside it, so a handler may call Handle,
    // Requests or Pause without deadlock.
    handler = found != handlers_.end() ? found->second : fallback_;
  }
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
  }
}

// Binding to port 0 lets the system pick a free port, which is read back and released. It returns
// -1 if bind or getsockname fails.
int ClosedLoopbackPort() {
  int socket_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socket_fd);
  return port;
}

}  // namespace quill::test
