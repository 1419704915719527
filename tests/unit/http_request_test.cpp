/*
 * Checks MakeGetRequest, which splits a URL into security, host, port and request target with two
 * fixed headers, or refuses it. It also checks FetchBody, which sends through an HTTP client and
 * keeps the body only of a 2xx answer. The simulated client records each request it is given and
 * hands out a set status and canned answers.
 */
#include "online/http_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/sim_services.h"

namespace tavimora {
namespace {

TEST(HttpRequestTest, AddressesSplitIntoWhatGoesOnTheWire) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    int port;
    const char* target;
  };
  // In these rows, a missing port becomes 80 or 443 by scheme, and an empty path becomes "/". A
  // query with no path gets "/" before it, the host keeps its case, and everything from '#' is cut
  // even when a '?' follows it.
  const Case cases[] = {
      {"http://example.test", false, "example.test", 80, "/"},
      {"HTTPS://Example.test/a/b?c=d", true, "Example.test", 443, "/a/b?c=d"},
      {"http://127.0.0.1:8080?x=1", false, "127.0.0.1", 8080, "/?x=1"},
      {"https://[::1]:65535/", true, "[::1]", 65535, "/"},
      {"http://h/p#fragment?not=sent", false, "h", 80, "/p"},
      // Escapes stay; bytes beyond ASCII and those a request target may not hold are escaped.
      {"http://h/%41%zz?q=%E7%89%88", false, "h", 80, "/%41%zz?q=%E7%89%88"},
      {"http://h/\xE7\x89\x88?v=\xC3\xA9", false, "h", 80, "/%E7%89%88?v=%C3%A9"},
      {"http://h/\"<>[\\]^`{|}", false, "h", 80, "/%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
      {"http://h/-._~!$&'()*+,;=:@/?", false, "h", 80, "/-._~!$&'()*+,;=:@/?"},
  };
  for (const Case& c : cases) {
    const auto request = MakeGetRequest(c.url);
    ASSERT_TRUE(request) << c.url;
    EXPECT_EQ(request->secure, c.secure) << c.url;
    EXPECT_EQ(request->host, c.host) << c.url;
    EXPECT_EQ(request->port, c.port) << c.url;
    EXPECT_EQ(request->target, c.target) << c.url;
    EXPECT_THAT(
        request->headers,
        testing::ElementsAre(std::pair<std::string, std::string>("Accept", "text/html, */*"),
                             std::pair<std::string, std::string>(
                                 "User-Agent", "Mozilla/3.0 (compatible; Indy Library)")));
  }
}

TEST(HttpRequestTest, AddressesThatCannotBeSentAreRefused) {
  // Refused: no scheme or another scheme, user info, spaces, tabs, DEL, NUL and CR LF in the text,
  // non-ASCII host bytes, an empty, zero, non-digit or out-of-range port, broken brackets and a
  // second port. The NUL case is built with an explicit length, since a C string would end at it.
  const std::string refused[] = {
      "",
      "example.test/x",
      "ftp://example.test/x",
      "http:/example.test",
      "http://",
      "http:///x",
      "http://user@example.test/",
      "http://ex ample.test/",
      "http://h/a b",
      "http://h/a\tb",
      "http://h/a\x7F",
      std::string("http://h/a\0b", 12),
      "http://h/\r\nX: 1",
      "http://h\xC3\xA9/",
      "http://h:/",
      "http://h:0/",
      "http://h:65536/",
      "http://h:8o/",
      "http://h:123456/",
      "http://[::1/",
      "http://[::g]/",
      "http://[::1]x/",
      "http://h:80:80/",
  };
  for (const std::string& url : refused) {
    EXPECT_EQ(MakeGetRequest(url), std::nullopt) << url;
  }
}

TEST(HttpRequestTest, OnlyTheBodyOfA2xxAnswerCounts) {
  sim::SimHttpClient http;
  // The statuses 199 and 300 sit on the two sides of the kept range, 200 to 299.
  for (const int status : {100, 199, 200, 204, 299, 300, 302, 304, 404, 500}) {
    http.status = status;
    http.answers = {"body"};
    EXPECT_EQ(FetchBody(http, "http://h/", {}).has_value(), status >= 200 && status < 300)
        << status;
  }
  // A nullopt answer is a failed request, so no body comes back, not even an empty one.
  http.answers = {std::nullopt};
  EXPECT_EQ(FetchBody(http, "http://h/", {}), std::nullopt) << "no answer at all";
  // Cleared so the check below sees only what the unusable address produced.
  http.requests.clear();
  EXPECT_EQ(FetchBody(http, "http://h/a b", {}), std::nullopt);
  EXPECT_THAT(http.requests, testing::IsEmpty()) << "an unusable address is not sent";
}

}  // namespace
}  // namespace tavimora
