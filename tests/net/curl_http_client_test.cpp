// Requests and answers through the curl client against a server on 127.0.0.1.
#include "net/curl_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loopback_server.h"

namespace quill {
namespace {

using test::LoopbackServer;

// Fills `size` bytes that include every byte value, NUL among them. The i / 251 term keeps the
// sequence from repeating every 256 bytes, so a piece placed at the wrong offset does not match by
// chance.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Sends `body` in chunks without a length, as a server that streams its answer.
void SetChunkedBody(httplib::Response& response, std::string body) {
  // The body is copied into the provider, which can run after the handler returns. Each call sends
  // up to 4000 bytes from `offset` and calls done once the end is reached. An empty body sends
  // nothing and ends at once; 65536 bytes go out as 16 pieces of 4000 and one of 1536.
  response.set_chunked_content_provider("application/octet-stream",
                                        [body](std::size_t offset, httplib::DataSink& sink) {
                                          std::size_t piece = std::min<std::size_t>(4000, body.size() - offset);
                                          if (piece > 0) sink.write(body.data() + offset, piece);
                                          if (offset + piece == body.size()) sink.done();
                                          return true;
                                        });
}

TEST(CurlHttpClientTest, GetGivesStatusAndBodyAndSendsTargetAsGiven) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // A 404 still counts as ok(): ok reports that an answer came, and the status carries the rest.
  // The 204 case sets no content, so the body must come back empty.
  const Case cases[] = {
      {"found", 200, "<GeocodeResponse/>"},
      {"an error status is an answer, not a failure", 404, "no such file"},
      {"empty body", 204, ""},
  };
  LoopbackServer server;
  CurlHttpClient client;
  // Encoded bytes, "&" and "+" must reach the server untouched.
  const std::string target = "/maps/api/geocode/xml?address=Calle%20Mayor%C3%A9+1&sensor=false";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler captures the current case by reference; it is replaced on each pass, before the
    // request that uses it.
    server.HandleAll([&c](const httplib::Request&, httplib::Response& response) {
      response.status = c.status;
      if (!c.body.empty()) response.set_content(c.body, "text/xml");
    });
    // The 65535-byte cap is far above every body here, so none is refused for size.
    HttpResult result = client.Get(server.Url(target), 65535);
    EXPECT_TRUE(result.ok()) << result.error_text;
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.body, c.body);
    // The last recorded request must be this one: a GET, with the target byte for byte and the
    // client's fixed User-Agent.
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back().method, "GET");
    EXPECT_EQ(server.Requests().back().target, target);
    EXPECT_EQ(server.Requests().back().Header("User-Agent"), "Quillmap");
  }
}

TEST(CurlHttpClientTest, ByteCapAcceptsExactlyTheCapAndRefusesOneMore) {
  constexpr std::size_t kCap = 65535;
  struct Case {
    const char* name;
    std::size_t body_size;
    bool chunked;
    bool refused;
  };
  // Each size is tried once with a Content-Length and once in chunks without one. So the cap must
  // hold both when the length is announced and when bytes are only counted as they arrive. Fifty
  // times the cap checks that reading stops rather than taking in the whole body.
  const Case cases[] = {
      {"length exactly at the cap", kCap, false, false},
      {"length one past the cap", kCap + 1, false, true},
      {"chunks adding up to the cap", kCap, true, false},
      {"chunks one byte past the cap", kCap + 1, true, true},
      {"chunks far past the cap", 50 * kCap, true, true},
  };
  LoopbackServer server;
  CurlHttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body = Pattern(c.body_size);
    server.HandleAll([&](const httplib::Request&, httplib::Response& response) {
      if (c.chunked) {
        SetChunkedBody(response, body);
      } else {
        response.set_content(body, "application/octet-stream");
      }
    });
    HttpResult result = client.Get(server.Url("/file"), kCap);
    // A refused answer must give kTooLarge, carry error text and keep no partial body.
    if (c.refused) {
      EXPECT_EQ(result.error, HttpError::kTooLarge);
      EXPECT_FALSE(result.error_text.empty());
      EXPECT_TRUE(result.body.empty());
    } else {
      EXPECT_TRUE(result.ok()) << result.error_text;
      EXPECT_EQ(result.body, body);
    }
  }
}

TEST(CurlHttpClientTest, AnnouncedLengthPastTheCapIsRefusedBeforeTheBodyComes) {
  LoopbackServer server;
  // The server announces 1 MiB and then sends nothing for 5 s. Finishing in under a second shows
  // the refusal comes from the announced length, not from counting body bytes.
  server.HandleAll([&server](const httplib::Request&, httplib::Response& response) {
    // Announces a large body and then sends nothing.
    response.set_content_provider(1 << 20, "application/octet-stream", [&server](std::size_t, std::size_t,
                                                                                 httplib::DataSink&) {
      server.Pause(std::chrono::seconds(5));
      return false;
    });
  });
  CurlHttpClient client;
  auto start = std::chrono::steady_clock::now();
  HttpResult result = client.Get(server.Url("/big"), 65535);
  EXPECT_EQ(result.error, HttpError::kTooLarge);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(CurlHttpClientTest, DeleteSendsTheMethodToTheTarget) {
  LoopbackServer server;
  // The route is registered with the decoded path, which is what the server matches, while the
  // client sends %20. The recorded target checks that the encoded form reaches the server
  // unchanged.
  server.Handle("DELETE", "/personal/pois/Mis POIs.ov2",
                [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  CurlHttpClient client;
  HttpResult result = client.Delete(server.Url("/personal/pois/Mis%20POIs.ov2"));
  EXPECT_TRUE(result.ok()) << result.error_text;
  EXPECT_EQ(result.status, 204);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "DELETE");
  EXPECT_EQ(server.Requests()[0].target, "/personal/pois/Mis%20POIs.ov2");
  // A DELETE must carry no body.
  EXPECT_TRUE(server.Requests()[0].body.empty());
}

TEST(CurlHttpClientTest, PostSendsBodyAndHeadersAsGivenWithoutExpect) {
  struct Case {
    const char* name;
    std::vector<HttpHeader> headers;
    std::string body;
  };
  // The 2 MiB binary case needs the exact Content-Length and no Expect header. The second case
  // checks that no Content-Type is invented. The empty case checks a zero Content-Length.
  const Case cases[] = {
      // Past curl's 1 KiB threshold for "Expect: 100-continue", with NUL and high bytes.
      {"large binary upload",
       {{"Content-Type", "multipart/form-data; boundary=Quillnote"}, {"X-Device", "nav3"}},
       Pattern(2 << 20)},
      {"no content type given, none added", {{"X-Device", "nav3"}}, "a=b&c=d"},
      {"empty body", {{"Content-Type", "text/plain"}}, ""},
  };
  LoopbackServer server;
  server.Handle("POST", "/personal/pois", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("OK 0", "text/plain");
  });
  CurlHttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResult result = client.Post(server.Url("/personal/pois"), c.headers, c.body);
    EXPECT_TRUE(result.ok()) << result.error_text;
    EXPECT_EQ(result.body, "OK 0");
    ASSERT_FALSE(server.Requests().empty());
    const test::RecordedRequest sent = server.Requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.body == c.body) << "body of " << sent.body.size() << " bytes differs";
    EXPECT_EQ(sent.Header("Content-Length"), std::to_string(c.body.size()));
    EXPECT_FALSE(sent.HasHeader("Expect"));
    // Content-Type must appear once when the case gives it as its first header and not at all
    // otherwise. Every case lists at least one header, so headers[0] exists.
    EXPECT_EQ(sent.headers.count("Content-Type"), c.headers[0].name == "Content-Type" ? 1u : 0u);
    // Each given header must reach the server with its value unchanged.
    for (const HttpHeader& header : c.headers) EXPECT_EQ(sent.Header(header.name), header.value);
  }
}

TEST(CurlHttpClientTest, RedirectsAreFollowedOnlyToHttp) {
  LoopbackServer server;
  server.Handle("GET", "/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/here");
  });
  server.Handle("GET", "/here", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("here", "text/plain");
  });
  server.Handle("GET", "/to-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/hostname");
  });
  CurlHttpClient client;
  HttpResult followed = client.Get(server.Url("/moved"), 100);
  EXPECT_TRUE(followed.ok()) << followed.error_text;
  EXPECT_EQ(followed.body, "here");
  // A redirect to a file: URL must not be followed: the result is kOther with no body.
  HttpResult refused = client.Get(server.Url("/to-file"), 100);
  EXPECT_EQ(refused.error, HttpError::kOther);
  EXPECT_TRUE(refused.body.empty());
}

// One client serves a whole command: nothing of one request may leak into the next.
TEST(CurlHttpClientTest, OneClientServesSeveralRequestsOnOneConnection) {
  LoopbackServer server;
  server.HandleAll([](const httplib::Request& request, httplib::Response& response) {
    // Every answer echoes the method and path, except /big, whose 200 bytes exceed the 100-byte
    // cap used below.
    response.set_content(request.path == "/big" ? std::string(200, 'x') : request.method + request.path,
                         "text/plain");
  });
  CurlHttpClient client;
  EXPECT_EQ(client.Get(server.Url("/a"), 100).body, "GET/a");
  EXPECT_EQ(client.Post(server.Url("/b"), {{"Content-Type", "text/plain"}}, "payload").body, "POST/b");
  EXPECT_EQ(client.Get(server.Url("/c"), 100).body, "GET/c");
  EXPECT_EQ(client.Delete(server.Url("/d")).body, "DELETE/d");
  // A refused answer must not disturb the client: the next GET still gets its own body.
  EXPECT_EQ(client.Get(server.Url("/big"), 100).error, HttpError::kTooLarge);
  EXPECT_EQ(client.Get(server.Url("/e"), 100).body, "GET/e");

  std::vector<test::RecordedRequest> sent = server.Requests();
  ASSERT_EQ(sent.size(), 6u);
  // sent[2] is the GET right after the POST, so neither the POST's body nor its length or type
  // headers may carry over into it.
  EXPECT_TRUE(sent[2].body.empty());
  EXPECT_FALSE(sent[2].HasHeader("Content-Length"));
  EXPECT_FALSE(sent[2].HasHeader("Content-Type"));
  for (const test::RecordedRequest& request : sent) EXPECT_EQ(request.Header("User-Agent"), "Quillmap");
  // The same client port for requests 1 to 3 as for request 0 shows they shared one connection.
  // The requests after the refused /big are not checked for this.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(sent[i].remote_port, sent[0].remote_port) << "request " << i;
}

}  // namespace
}  // namespace quill
