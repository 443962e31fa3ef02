#pragma once
// HTTP as the logic sees it: a few blocking calls that return what happened as a value.
// The window keeps painting while a call waits, and Esc stops it (see HttpPump).
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class StatusSink;

enum class HttpError {
  kNone,
  kCancelled,         // the pump asked to stop
  kCouldNotConnect,   // refused, unreachable or name not found
  kTimedOut,          // no connection within the connect time-out
  kStalled,           // the request went out, then the server went silent for the stall time
  kTooLarge,          // the answer body passed the caller's cap
  kOther,
};

struct HttpResult {
  int status = 0;  // 0 when no answer line arrived
  std::string body;  // the answer bytes as they came
  HttpError error = HttpError::kNone;
  std::string error_text;  // short, for logs and messages; empty without an error

  bool ok() const { return error == HttpError::kNone; }
};

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpTimeouts {
  std::chrono::milliseconds connect{2000};
  // Slower than 1 byte/s for this long and the transfer is abandoned; 0 never.
  std::chrono::seconds stall{20};
};

// Answers to DELETE and POST are short status texts; the cap only keeps a broken server
// from filling memory.
inline constexpr std::size_t kHttpStatusAnswerCap = 1 << 20;

// Called between blocks and while waiting; returns true to stop the transfer.
using HttpPump = std::function<bool()>;

// The status bar's pump with its Esc test; a null sink never stops.
HttpPump PumpWithEsc(StatusSink* sink);

// Redirects are followed, within http and https only.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  virtual void SetTimeouts(const HttpTimeouts& timeouts) = 0;
  // An answer body longer than `max_body_bytes` is refused with kTooLarge.
  virtual HttpResult Get(std::string_view url, std::size_t max_body_bytes) = 0;
  // Answers longer than kHttpStatusAnswerCap are refused with kTooLarge.
  virtual HttpResult Delete(std::string_view url) = 0;
  virtual HttpResult Post(std::string_view url, const std::vector<HttpHeader>& headers,
                          std::string_view body) = 0;
};

}  // namespace quill
