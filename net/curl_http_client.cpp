/*
 * Sends HTTP requests through curl one at a time on a single easy handle that a multi handle
 * drives, so the caller's pump can cancel between polls. Get, Delete and Post fill a Request and
 * pass it to Perform. Perform resets the handle and sets the shared options, attaches a
 * size-capped body sink and, for POST, the header list and fields. It then runs RunPumping and
 * turns curl's result code into an HttpError. The body is cleared unless the result is ok.
 */
#include "net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

namespace quill {
namespace {

// The longest wait in curl_multi_poll before the pump is asked again.
constexpr int kPollWaitMs = 50;
constexpr long kMaxRedirects = 5;

void InitCurlOnce() {
  static std::once_flag once;
  // call_once keeps the global init to a single run, however many clients are built.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string* body;
  std::size_t cap;
  bool too_large = false;
};

// Refuses the block that would take the body past the cap, so the body never grows beyond it.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  std::size_t bytes = size * count;
  // Written as a subtraction so the sum cannot overflow; the body never exceeds cap, so the
  // difference cannot wrap. With cap 10, body 8 and a 3-byte block, 3 > 2 refuses it. Returning 0
  // makes curl end with CURLE_WRITE_ERROR, which ErrorKind reads as kTooLarge because of
  // too_large.
  if (bytes > sink->cap - sink->body->size()) {
    sink->too_large = true;
    return 0;
  }
  sink->body->append(data, bytes);
  return bytes;
}

bool HasHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [name](const HttpHeader& header) {
    // A case-insensitive compare of the whole name; names of different lengths never match.
    return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
  });
}

// The header lines exactly as given; "Expect:" and "Content-Type:" stop curl adding its own.
curl_slist* HeaderList(const std::vector<HttpHeader>& headers) {
  curl_slist* list = nullptr;
  for (const HttpHeader& header : headers) {
    // curl drops "Name:" lines; "Name;" sends the header with no value.
    std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    list = curl_slist_append(list, line.c_str());
  }
  list = curl_slist_append(list, "Expect:");
  if (!HasHeader(headers, "Content-Type")) list = curl_slist_append(list, "Content-Type:");
  return list;
}

// Maps the transfer result onto the client's error kinds. too_large tells the sink's refusal apart
// from other write errors.
HttpError ErrorKind(CURLcode code, bool too_large, bool request_sent) {
  switch (code) {
    case CURLE_OK:
      return HttpError::kNone;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::kCouldNotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      // No overall limit is set: once the request is out, only the stall check times out.
      return request_sent ? HttpError::kStalled : HttpError::kTimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::kTooLarge;
    case CURLE_WRITE_ERROR:
      return too_large ? HttpError::kTooLarge : HttpError::kOther;
    default:
      return HttpError::kOther;
  }
}

}  // namespace

struct CurlHttpClient::Request {
  const char* custom_method;  // null for GET and POST
  std::string_view url;
  const std::vector<HttpHeader>* headers;  // POST when set
  std::string_view body;
  std::size_t cap;
};

CurlHttpClient::CurlHttpClient(HttpPump pump, HttpTimeouts timeouts)
    : pump_(std::move(pump)), timeouts_(timeouts) {
  InitCurlOnce();
  // Either handle may be null here; Perform then returns "HTTP not available" without trying.
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  curl_multi_cleanup(multi_);
  curl_easy_cleanup(easy_);
}

HttpResult CurlHttpClient::Get(std::string_view url, std::size_t max_body_bytes) {
  return Perform({nullptr, url, nullptr, {}, max_body_bytes});
}

HttpResult CurlHttpClient::Delete(std::string_view url) {
  return Perform({"DELETE", url, nullptr, {}, kHttpStatusAnswerCap});
}

HttpResult CurlHttpClient::Post(std::string_view url, const std::vector<HttpHeader>& headers,
                                std::string_view body) {
  // Not a custom method: that would keep POST across a redirect that asks for GET.
  return Perform({nullptr, url, &headers, body, kHttpStatusAnswerCap});
}

void CurlHttpClient::SetCommonOptions(const Request& request, char* error_text) {
  // curl keeps its own copy of string options, so the temporary string may end after this call.
  curl_easy_setopt(easy_, CURLOPT_URL, std::string(request.url).c_str());
  // error_text lives on Perform's stack, which outlasts the transfer because RunPumping runs
  // inside Perform.
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Quillmap");
  // Only http and https are allowed, for the first URL and for every redirect.
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A proxy from the environment must never see loopback traffic (a device bridge, the tests).
  curl_easy_setopt(easy_, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  if (timeouts_.stall.count() > 0) {
    // A transfer moving less than 1 byte per second for the whole stall time is ended with a
    // timeout.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.stall.count()));
  }
  // Clamped so the cast to curl_off_t cannot overflow. A cap of 0 sets no announced-size limit.
  auto max_length = std::min<std::size_t>(request.cap, std::numeric_limits<curl_off_t>::max());
  // curl refuses an answer whose announced length is over the cap before the body arrives
  // (CURLE_FILESIZE_EXCEEDED).
  if (max_length > 0) curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_length));
  if (request.custom_method != nullptr) curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.custom_method);
}

HttpResult CurlHttpClient::Perform(const Request& request) {
  if (easy_ == nullptr || multi_ == nullptr) return {0, {}, HttpError::kOther, "HTTP not available"};
  // Reset keeps the open connections, so a command's requests share them.
  curl_easy_reset(easy_);
  char error_text[CURL_ERROR_SIZE] = "";
  SetCommonOptions(request, error_text);
  HttpResult result;
  // The sink writes straight into result.body.
  BodySink sink{&result.body, request.cap};
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &sink);
  curl_slist* headers = nullptr;
  if (request.headers != nullptr) {
    // The list must stay alive until the transfer ends, so it is freed only after RunPumping.
    headers = HeaderList(*request.headers);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    // A null field pointer would make curl read the body from stdin.
    const char* fields = request.body.empty() ? "" : request.body.data();
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, fields);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  // Stays CURLE_OK if no done message for this handle is read.
  int code = CURLE_OK;
  bool finished = RunPumping(code);
  curl_slist_free_all(headers);

  long status = 0;
  // Read even after a cancel or failure; it stays 0 when no response came.
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  // Not the connect time: it is zero on a reused connection.
  long request_bytes = 0;
  curl_easy_getinfo(easy_, CURLINFO_REQUEST_SIZE, &request_bytes);
  result.status = static_cast<int>(status);
  if (!finished) {
    result.error = HttpError::kCancelled;
    result.error_text = "cancelled";
  } else {
    // request_bytes > 0 means the request went out, which makes a timeout a stall rather than a
    // connect timeout.
    result.error = ErrorKind(static_cast<CURLcode>(code), sink.too_large, request_bytes > 0);
    if (result.error == HttpError::kTooLarge) {
      result.error_text = "answer longer than " + std::to_string(request.cap) + " bytes";
    } else if (result.error != HttpError::kNone) {
      result.error_text = error_text[0] != '\0' ? error_text : curl_easy_strerror(static_cast<CURLcode>(code));
    }
  }
  // A failed or cancelled request returns no partial body.
  if (!result.ok()) result.body.clear();
  return result;
}

bool CurlHttpClient::RunPumping(int& curl_code) {
  // The handle is added and removed on each call so that the next request can reuse it.
  curl_multi_add_handle(multi_, easy_);
  bool finished = false;
  while (true) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (running == 0) {
      finished = true;
      break;
    }
    // The pump is asked only while the transfer still runs; returning true leaves with finished
    // false, which Perform reports as cancelled.
    if (pump_ && pump_()) break;
    // Returns on socket activity or after kPollWaitMs at most.
    curl_multi_poll(multi_, nullptr, 0, kPollWaitMs, nullptr);
  }
  int queued = 0;
  // All queued messages are read; only the done message of easy_ sets curl_code.
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) curl_code = message->data.result;
  }
  // Removing the handle also stops a transfer that was cancelled mid-way.
  curl_multi_remove_handle(multi_, easy_);
  return finished;
}

}  // namespace quill
