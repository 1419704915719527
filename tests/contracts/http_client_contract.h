/*
 * A typed suite that holds each HttpClient to one behaviour over real sockets. Every test starts
 * its own LocalHttpServer, which records the head of each request it reads and then runs the
 * test's answer on the connection. The test fetches through FetchBody, where an empty optional
 * means the fetch failed, and checks that result along with the heads the server saw.
 */
#pragma once

// What every HttpClient does, on the wire of a local server: instantiate the suite with a type
// that has a member `client`, the HttpClient to try, made ready for requests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contracts/local_http_server.h"
#include "online/http_request.h"

namespace tavimora::contracts {

// The last field bounds the body: BodyOverTheLimitFails expects 1000 bytes to pass and 1001 to
// fail. The timing tests treat the second field as the wait for each read and the third as the
// limit for the whole request.
inline HttpLimits ShortLimits() {
  return {milliseconds(500), milliseconds(300), milliseconds(2000), 1000};
}

// Answers so late that only a client without a working time limit would still be there.
inline constexpr milliseconds kLongAfterAnyLimit(8000);

inline std::string HostAndPort(const LocalHttpServer& server) {
  return server.Base().substr(std::string("http://").size());
}

template <typename Subject>
class HttpClientContract : public testing::Test {
 protected:
  // Unless the test passes its own limits, the short ones apply, so a failing case ends within
  // seconds.
  std::optional<std::string> Fetch(const std::string& url, HttpLimits limits = ShortLimits()) {
    return FetchBody(subject.client, url, limits);
  }

  Subject subject;
};

TYPED_TEST_SUITE_P(HttpClientContract);

TYPED_TEST_P(HttpClientContract, RequestGoesOutEscapedWithTheProgramsHeaders) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  // Existing escapes such as %26 and %20 are expected unchanged. The UTF-8 bytes of é become
  // %C3%A9, braces, quotes and the bar are escaped, and "#part" never goes out.
  EXPECT_EQ(this->Fetch(server.Base() + "/ok?ic=a%26b%20c,d;e'f&cln=&u=\xC3\xA9&v={\"|\"}#part"),
            "hello");
  const auto heads = server.Heads();
  ASSERT_EQ(heads.size(), 1u);
  const std::string& head = heads[0];
  EXPECT_EQ(head.substr(0, head.find("\r\n")),
            "GET /ok?ic=a%26b%20c,d;e'f&cln=&u=%C3%A9&v=%7B%22%7C%22%7D HTTP/1.1")
      << "escapes are kept, other bytes escaped, the fragment left out";
  // The search includes the leading CRLF, so only the start of a header line matches. Every
  // occurrence is collected, so a header sent twice fails ElementsAre.
  const auto header_lines = [&head](const std::string& name) {
    std::vector<std::string> lines;
    for (auto at = head.find("\r\n" + name + ":"); at != std::string::npos;
         at = head.find("\r\n" + name + ":", at + 2)) {
      lines.push_back(head.substr(at + 2, head.find("\r\n", at + 2) - at - 2));
    }
    return lines;
  };
  using testing::ElementsAre;
  EXPECT_THAT(header_lines("Accept"), ElementsAre("Accept: text/html, */*")) << head;
  EXPECT_THAT(header_lines("User-Agent"),
              ElementsAre("User-Agent: Mozilla/3.0 (compatible; Indy Library)"))
      << head;
  EXPECT_THAT(header_lines("Host"), ElementsAre("Host: " + HostAndPort(server))) << head;
}

TYPED_TEST_P(HttpClientContract, OnlySuccessfulAnswersCountAndRedirectsAreNotFollowed) {
  struct Case {
    const char* status_line;
    bool succeeds;
  };
  // Each answer carries a Location header, so a client that followed a 3xx would make a second
  // request and the server would hold two heads.
  const Case cases[] = {
      {"200 OK", true},         {"201 Created", true},       {"299 Whatever", true},
      {"404 Not Found", false}, {"500 Server Error", false}, {"503 Unavailable", false},
      {"302 Found", false},     {"301 Moved", false}};
  for (const Case& c : cases) {
    LocalHttpServer server(Reply(Response(c.status_line, "body", "Location: /elsewhere\r\n")));
    const auto body = this->Fetch(server.Base() + "/status");
    EXPECT_EQ(body.has_value(), c.succeeds) << c.status_line;
    if (c.succeeds) {
      EXPECT_EQ(*body, "body");
    }
    EXPECT_EQ(server.Heads().size(), 1u) << c.status_line << ": a redirect was followed";
  }
}

TYPED_TEST_P(HttpClientContract, BodyOverTheLimitFails) {
  struct Case {
    std::size_t size;
    bool succeeds;
  };
  // The cases straddle the 1000-byte bound from ShortLimits, and an empty body still counts as a
  // success.
  for (const Case& c : {Case{0, true}, Case{1000, true}, Case{1001, false}, Case{100000, false}}) {
    LocalHttpServer server(Reply(Response("200 OK", std::string(c.size, 'x'))));
    const auto body = this->Fetch(server.Base() + "/size");
    EXPECT_EQ(body.has_value(), c.succeeds) << c.size;
    if (c.succeeds) {
      EXPECT_EQ(body->size(), c.size);
    }
  }
}

TYPED_TEST_P(HttpClientContract, ServerThatAcceptsAndNeverAnswersFailsAtTheReadLimit) {
  LocalHttpServer server([](Connection& connection) {
    // When the server's destructor sets stopping, Idle returns false, so the late answer is never
    // sent and the test does not wait the full eight seconds.
    if (connection.Idle(kLongAfterAnyLimit)) connection.Send(Response("200 OK", "late"));
  });
  const HttpLimits limits{milliseconds(500), milliseconds(300), milliseconds(60000), 1000};
  EXPECT_EQ(this->Fetch(server.Base() + "/silent", limits), std::nullopt);
}

TYPED_TEST_P(HttpClientContract, WholeRequestEndsAtItsTotalLimit) {
  // One byte every 50 ms keeps every single wait short; the answer would end, complete and
  // successful, long after the whole request's limit.
  LocalHttpServer server([](Connection& connection) {
    connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    // 8000 / 50 gives 160 bytes. Each gap of 50 ms stays under the 1000 ms read wait, but the 300
    // ms total limit passes long before the last byte.
    const int bytes = static_cast<int>(kLongAfterAnyLimit / milliseconds(50));
    for (int i = 0; i < bytes && connection.Idle(milliseconds(50)); ++i) {
      // A failed send means the client has already closed the connection, so dripping stops.
      if (!connection.Send("x")) return;
    }
  });
  const HttpLimits limits{milliseconds(500), milliseconds(1000), milliseconds(300), 1 << 20};
  EXPECT_EQ(this->Fetch(server.Base() + "/drip", limits), std::nullopt);
}

TYPED_TEST_P(HttpClientContract, UnusableAddressesSendNothing) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  const std::string host_and_port = HostAndPort(server);
  // These are an empty address, a foreign scheme, no scheme, no host, user info, a raw space and a
  // CRLF header injection. The empty head list afterwards shows that none of them reached the
  // socket.
  const std::string addresses[] = {
      "",
      "ftp://" + host_and_port + "/ok",
      host_and_port + "/ok",
      "http:///ok",
      "http://user@" + host_and_port + "/ok",
      server.Base() + "/ok?a=b c",
      server.Base() + "/ok?a=b\r\nX-Injected: 1",
  };
  for (const auto& address : addresses) {
    EXPECT_EQ(this->Fetch(address), std::nullopt) << address;
  }
  EXPECT_TRUE(server.Heads().empty());
}

TYPED_TEST_P(HttpClientContract, BaseWithoutPathAsksForTheRoot) {
  LocalHttpServer server(Reply(Response("200 OK", "root")));
  EXPECT_EQ(this->Fetch(server.Base()), "root");
  ASSERT_EQ(server.Heads().size(), 1u);
  // rfind with position 0 matches only at the start, which makes this a prefix check.
  EXPECT_EQ(server.Heads()[0].rfind("GET / HTTP/1.1\r\n", 0), 0u) << server.Heads()[0];
}

TYPED_TEST_P(HttpClientContract, HttpsToAPlainServerFails) {
  LocalHttpServer server(Reply(Response("200 OK", "hello")));
  // The plain server answers a TLS handshake with HTTP bytes, so the fetch must fail.
  EXPECT_EQ(this->Fetch("https://" + HostAndPort(server) + "/ok"), std::nullopt);
}

TYPED_TEST_P(HttpClientContract, ClosedPortFails) {
  // The port was bound briefly and then released, so the connection is refused.
  EXPECT_EQ(this->Fetch(ClosedPortBase() + "/x"), std::nullopt);
}

// Any test left out of this list is not registered with the suite.
REGISTER_TYPED_TEST_SUITE_P(HttpClientContract, RequestGoesOutEscapedWithTheProgramsHeaders,
                            OnlySuccessfulAnswersCountAndRedirectsAreNotFollowed,
                            BodyOverTheLimitFails,
                            ServerThatAcceptsAndNeverAnswersFailsAtTheReadLimit,
                            WholeRequestEndsAtItsTotalLimit, UnusableAddressesSendNothing,
                            BaseWithoutPathAsksForTheRoot, HttpsToAPlainServerFails,
                            ClosedPortFails);

}  // namespace tavimora::contracts
