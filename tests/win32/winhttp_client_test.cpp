#include "platform/win32/winhttp_client.h"

#include <gtest/gtest.h>

#include "win32/local_http_server.h"

namespace tavimora::win32 {
namespace {

using std::chrono::milliseconds;
using testing_servers::Answer;
using testing_servers::Connection;
using testing_servers::LocalHttpServer;
using testing_servers::Reply;
using testing_servers::Response;

HttpLimits ShortLimits() {
  // As the tests below rely on: the second value is the wait for each read, the third the limit on
  // the whole request, and the fourth the largest body in bytes.
  return {milliseconds(500), milliseconds(300), milliseconds(2000), 1000};
}

// Answers so late that only a client without a working time limit would still be there.
constexpr milliseconds kLongAfterAnyLimit(8000);

class WinHttpClientTest : public testing::Test {
 protected:
  std::optional<std::string> Get(LocalHttpServer& server, const std::string& path,
                                 HttpLimits limits = ShortLimits()) {
    // The path is appended to the server's base as is, so it must begin with "/".
    return client.Get(server.Base() + path, limits);
  }

  WinHttpClient client;
};

TEST_F(WinHttpClientTest, RequestGoesOutAsGivenWithTheProgramsHeaders) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  // The query holds escapes that are already made (%26, %20) and the raw UTF-8 bytes \xC3\xA9. The
  // client must keep the escapes and escape only the raw bytes.
  EXPECT_EQ(Get(server, "/ok?ic=a%26b%20c,d;e'f&cln=&u=\xC3\xA9"), "hello");
  const auto heads = server.Heads();
  ASSERT_EQ(heads.size(), 1u);
  const std::string& head = heads[0];
  // The request line is the head up to its first CRLF.
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET /ok?ic=a%26b%20c,d;e'f&cln=&u=%C3%A9 HTTP/1.1")
      << "the client re-escapes nothing and sends other bytes escaped";
  // The surrounding CRLFs make the match cover one whole header line.
  EXPECT_NE(head.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
            std::string::npos)
      << head;
}

TEST_F(WinHttpClientTest, OnlySuccessfulAnswersCountAndRedirectsAreNotFollowed) {
  struct Case {
    const char* status_line;
    bool succeeds;
  };
  // Any 2xx status counts, even an unusual one such as 299; redirects and errors do not.
  const Case cases[] = {
      {"200 OK", true},         {"201 Created", true},       {"299 Whatever", true},
      {"404 Not Found", false}, {"500 Server Error", false}, {"302 Found", false},
      {"301 Moved", false}};
  for (const Case& c : cases) {
    // Every answer carries a Location header, so a client that followed a 3xx would make a second
    // request that Heads would show.
    LocalHttpServer server(Reply(Response(c.status_line, "body", "Location: /elsewhere\r\n")));
    const auto body = Get(server, "/status");
    EXPECT_EQ(body.has_value(), c.succeeds) << c.status_line;
    if (c.succeeds) {
      EXPECT_EQ(*body, "body");
    }
    EXPECT_EQ(server.Heads().size(), 1u) << c.status_line << ": a redirect was followed";
  }
}

TEST_F(WinHttpClientTest, BodyOverTheLimitFails) {
  struct Case {
    std::size_t size;
    bool succeeds;
  };
  // 1000 bytes, exactly the limit, still succeeds and 1001 fails; an empty body is a success with
  // an empty string.
  for (const Case& c : {Case{0, true}, Case{1000, true}, Case{1001, false}, Case{100000, false}}) {
    LocalHttpServer server(Reply(Response("200 OK", std::string(c.size, 'x'))));
    const auto body = Get(server, "/size");
    EXPECT_EQ(body.has_value(), c.succeeds) << c.size;
    if (c.succeeds) {
      EXPECT_EQ(body->size(), c.size);
    }
  }
}

TEST_F(WinHttpClientTest, ServerThatAcceptsAndNeverAnswersFailsAtTheReadLimit) {
  LocalHttpServer server([](Connection& connection) {
    // The answer is sent only if Idle returns true after 8 seconds, long after the client should
    // have given up.
    if (connection.Idle(kLongAfterAnyLimit)) connection.Send(Response("200 OK", "late"));
  });
  // The total limit is 60 s, so only the 300 ms read wait can end this request.
  const HttpLimits limits{milliseconds(500), milliseconds(300), milliseconds(60000), 1000};
  EXPECT_EQ(Get(server, "/silent", limits), std::nullopt);
}

TEST_F(WinHttpClientTest, WholeRequestEndsAtItsTotalLimit) {
  // One byte every 50 ms keeps every single wait short; the answer would end, complete and
  // successful, long after the whole request's limit.
  LocalHttpServer server([](Connection& connection) {
    connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    // 8000 / 50 gives 160 bytes, one every 50 ms, about 8 s in all. Each gap stays under the 1000
    // ms read wait, so only the 300 ms total limit can stop the request.
    const int bytes = static_cast<int>(kLongAfterAnyLimit / milliseconds(50));
    for (int i = 0; i < bytes && connection.Idle(milliseconds(50)); ++i) {
      // A failed send means the client has gone, so the server stops dripping.
      if (!connection.Send("x")) return;
    }
  });
  // A body limit of 1 << 20 bytes is far above the 160 bytes, so size cannot be what fails the
  // request.
  const HttpLimits limits{milliseconds(500), milliseconds(1000), milliseconds(300), 1 << 20};
  EXPECT_EQ(Get(server, "/drip", limits), std::nullopt);
}

TEST_F(WinHttpClientTest, UnusableAddressesSendNothing) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  // Stripping the scheme leaves "host:port" for building malformed addresses.
  const std::string host_and_port = server.Base().substr(std::string("http://").size());
  // The cases are an empty address, a wrong scheme, no scheme, no host, a raw space in the query,
  // and a CRLF that would inject a header.
  const std::string addresses[] = {
      "",           "ftp://" + host_and_port + "/ok", host_and_port + "/ok",
      "http:///ok", server.Base() + "/ok?a=b c",      server.Base() + "/ok?a=b\r\nX-Injected: 1",
  };
  for (const auto& address : addresses) {
    EXPECT_EQ(client.Get(address, ShortLimits()), std::nullopt) << address;
  }
  // No case may reach the server at all.
  EXPECT_TRUE(server.Heads().empty());
}

TEST_F(WinHttpClientTest, BaseWithoutPathAsksForTheRoot) {
  LocalHttpServer server(Reply(Response("200 OK", "root")));
  EXPECT_EQ(client.Get(server.Base(), ShortLimits()), "root");
  ASSERT_EQ(server.Heads().size(), 1u);
  // rfind with position 0 tests only whether the head begins with this request line.
  EXPECT_EQ(server.Heads()[0].rfind("GET / HTTP/1.1\r\n", 0), 0u) << server.Heads()[0];
}

TEST_F(WinHttpClientTest, HttpsToAPlainServerFails) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  // The TLS handshake cannot succeed against a plain HTTP server.
  const std::string https = "https://" + server.Base().substr(std::string("http://").size());
  EXPECT_EQ(client.Get(https + "/ok", ShortLimits()), std::nullopt);
}

TEST_F(WinHttpClientTest, ClosedPortFails) {
  EXPECT_EQ(client.Get(testing_servers::ClosedPortBase() + "/x", ShortLimits()), std::nullopt);
}

}  // namespace
}  // namespace tavimora::win32
