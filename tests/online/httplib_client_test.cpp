/*
 * Tests the Linux HttplibClient against a local httplib server on a free port. Each test gets a
 * fresh server built from Routes, sends one or more Gets through the fixture, then reads what the
 * server recorded with Seen() to check the exact target, method, version and headers that went
 * out. The cases cover which statuses yield a body, redirects, the body size bound, the
 * whole-request time bound, and addresses the client must refuse without sending anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "online/local_servers.h"
#include "platform/linux/httplib/httplib_client.h"

namespace tavimora {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_servers::LocalHttpServer;

// The fourth field is the body bound in bytes: BodyOverTheLimitFails passes at exactly 1000 and
// fails at 1001. The third bound of 2000 ms ends a silent server's wait well inside the 5 s the
// failure test allows.
HttpLimits ShortLimits() { return {milliseconds(500), milliseconds(300), milliseconds(2000), 1000}; }

void Routes(httplib::Server& server) {
  server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("hello", "text/plain");
  });
  // The captured digits become both the status and part of the body, so a successful case can
  // check that the body came from its own request.
  server.Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
    response.status = std::stoi(request.matches[1]);
    response.set_content("body of " + std::string(request.matches[1]), "text/plain");
  });
  server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/ok", 302);
  });
  // Answers with exactly N bytes of 'x', so the body limit can be probed on each side of its edge.
  server.Get("/size/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
  });
  // One byte every 50 ms for as long as the client listens.
  server.Get("/drip", [](const httplib::Request&, httplib::Response& response) {
    // The provider is called again after each byte. It stops only when the write fails, which
    // happens once the client has closed the connection.
    response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(milliseconds(50));
      return sink.write("x", 1);
    });
  });
}

class HttplibClientTest : public testing::Test {
 protected:
  std::optional<std::string> Get(const std::string& path, HttpLimits limits = ShortLimits()) {
    return client.Get(server.Base() + path, limits);
  }

  LocalHttpServer server{Routes};
  linux_platform::HttplibClient client;
};

TEST_F(HttplibClientTest, RequestGoesOutAsGivenWithTheProgramsHeaders) {
  // The query mixes escapes with reserved characters. The server must see the same bytes, so any
  // re-encoding would show in the target check below.
  EXPECT_EQ(Get("/ok?ic=a%26b%20c,d;e'f&cln="), "hello");
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/ok?ic=a%26b%20c,d;e'f&cln=") << "the client re-escapes nothing";
  EXPECT_EQ(seen[0].version, "HTTP/1.1");
  auto header = [&](const char* name) {
    const auto found = seen[0].headers.find(name);
    return found == seen[0].headers.end() ? std::string("(none)") : found->second;
  };
  EXPECT_EQ(header("Accept"), "text/html, */*");
  EXPECT_EQ(header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
}

TEST_F(HttplibClientTest, OnlySuccessfulAnswersCount) {
  // 200 through 299 count as success. Other statuses give no body even though the server sends
  // one.
  const std::pair<int, bool> cases[] = {{200, true},  {201, true},  {299, true},
                                        {404, false}, {500, false}, {503, false}};
  for (const auto& [status, succeeds] : cases) {
    const auto body = Get("/status/" + std::to_string(status));
    EXPECT_EQ(body.has_value(), succeeds) << status;
    if (succeeds) {
      EXPECT_EQ(*body, "body of " + std::to_string(status));
    }
  }
}

TEST_F(HttplibClientTest, RedirectIsNotFollowed) {
  // A 302 yields no body, and only one request reaches the server, so the Location was not
  // fetched.
  EXPECT_EQ(Get("/moved"), std::nullopt);
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/moved");
}

TEST_F(HttplibClientTest, BodyOverTheLimitFails) {
  // A body of exactly the limit is returned whole. One byte more fails the request.
  EXPECT_EQ(Get("/size/1000")->size(), 1000u);
  EXPECT_EQ(Get("/size/1001"), std::nullopt);
}

TEST_F(HttplibClientTest, WholeRequestEndsAtItsTotalLimit) {
  // Every wait is short, but the answer never ends.
  const HttpLimits limits{milliseconds(500), milliseconds(1000), milliseconds(300), 1 << 20};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get("/drip", limits), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttplibClientTest, UnusableAddressesSendNothing) {
  const std::string port_part = server.Base().substr(std::string("http://").size());
  // Rejected in turn: an empty address, a foreign scheme, no scheme, no host, a raw space in the
  // query, and a CR LF that would start a new header line.
  const std::string addresses[] = {
      "",
      "ftp://" + port_part + "/ok",
      port_part + "/ok",
      "http:///ok",
      server.Base() + "/ok?a=b c",
      server.Base() + "/ok?a=b\r\nX-Injected: 1",
  };
  for (const auto& address : addresses) {
    EXPECT_EQ(client.Get(address, ShortLimits()), std::nullopt) << address;
  }
  // None of the six addresses may open a connection, so the server has recorded nothing.
  EXPECT_THAT(server.Seen(), IsEmpty());
}

TEST_F(HttplibClientTest, BaseWithoutPathAsksForTheRoot) {
  // The request is sent with the target "/" and fails only because that route is missing, which
  // gives a 404.
  EXPECT_EQ(client.Get(server.Base(), ShortLimits()), std::nullopt);  // no route for "/"
  ASSERT_EQ(server.Seen().size(), 1u);
  EXPECT_EQ(server.Seen()[0].target, "/");
}

TEST_F(HttplibClientTest, HttpsToAPlainServerFails) {
  // Same host and port, but a TLS handshake against a plain HTTP server cannot succeed.
  const std::string https = "https://" + server.Base().substr(std::string("http://").size());
  EXPECT_EQ(client.Get(https + "/ok", ShortLimits()), std::nullopt);
}

TEST(HttplibClientFailureTest, ClosedPortAndSilentServerFailWithinTheLimits) {
  linux_platform::HttplibClient client;
  // The connection is refused at once, so no body comes back.
  EXPECT_EQ(client.Get(testing_servers::ClosedPortBase() + "/x", ShortLimits()), std::nullopt);

  testing_servers::SilentServer silent;
  const auto start = std::chrono::steady_clock::now();
  // The silent server accepts the connection but never answers. The limits must end the wait,
  // checked against a 5 s ceiling.
  EXPECT_EQ(client.Get(silent.Base() + "/x", ShortLimits()), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tavimora
