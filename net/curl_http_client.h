#pragma once
// HttpClient on libcurl. One object serves the requests of one command and keeps its
// connections open between them.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/http_client.h"

namespace quill {

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpPump pump = {}, HttpTimeouts timeouts = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void SetTimeouts(const HttpTimeouts& timeouts) override { timeouts_ = timeouts; }
  HttpResult Get(std::string_view url, std::size_t max_body_bytes) override;
  HttpResult Delete(std::string_view url) override;
  HttpResult Post(std::string_view url, const std::vector<HttpHeader>& headers, std::string_view body) override;

 private:
  struct Request;
  HttpResult Perform(const Request& request);
  void SetCommonOptions(const Request& request, char* error_text);
  // Runs the transfer, pumping between polls; false when the pump stopped it.
  bool RunPumping(int& curl_code);

  void* easy_;   // CURL*, kept out of the header
  void* multi_;  // CURLM*
  HttpPump pump_;
  HttpTimeouts timeouts_;
};

}  // namespace quill
