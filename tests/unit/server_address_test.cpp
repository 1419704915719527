/*
 * Checks, through tables of cases, how ChooseServerAddress picks the report server address from an
 * environment value and a built-in one. It also checks which strings IsWebAddress accepts as an
 * http or https address with a host.
 */
#include "online/server_address.h"

#include <gtest/gtest.h>

#include "online/web_address.h"

namespace tavimora {
namespace {

TEST(ServerAddressTest, EnvironmentWinsOverTheBuiltInAddress) {
  struct Case {
    const char* environment;  // nullptr: not set
    const char* built_in;
    const char* chosen;
  };
  // A set environment value replaces the built-in one, even when it is empty, and trailing slashes
  // are dropped. An address that is not http or https with a host gives an empty result, which
  // these cases treat as no requests at all.
  const Case cases[] = {
      {nullptr, "", ""},
      {nullptr, "http://reports.example:8080", "http://reports.example:8080"},
      {"https://env.example", "http://built.example", "https://env.example"},
      {"http://env.example/", "", "http://env.example"},
      {"http://env.example///", "", "http://env.example"},
      {nullptr, "http://built.example/base//", "http://built.example/base"},
      {"", "http://built.example", ""},  // set but empty switches the requests off
      // Requests could only fail: none are made.
      {"http:///", "http://built.example", ""},
      {"http://:8080/", "", ""},
      {"reports.example", "", ""},
      {"file:///srv/reports", "", ""},
  };
  for (const Case& c : cases) {
    // The message names both inputs, printing (unset) for a null environment, so a failing row can
    // be told apart.
    EXPECT_EQ(ChooseServerAddress(c.environment, c.built_in), c.chosen)
        << (c.environment ? c.environment : "(unset)") << " / " << c.built_in;
  }
}

TEST(WebAddressTest, OnlyHttpAddressesWithAHostQualify) {
  // The scheme matches regardless of case, a bracketed IPv6 host counts, and a backslash after the
  // host is accepted. The host must be present: an empty host after user info, an empty bracket, a
  // port alone, or a backslash straight after the slashes all fail. A space or a control character
  // anywhere also fails.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.test", true},
      {"HTTPS://example.test/a?b#c", true},
      {"http://user:pw@example.test:8080/", true},
      {"http://[::1]:8080/", true},
      {"http://[::1]", true},
      {"http://example.test\\path", true},
      {"http://", false},
      {"http:///path", false},
      {"http://?q", false},
      {"http://#top", false},
      {"http://user@/path", false},
      {"http://user:pw@", false},
      {"http://@", false},
      {"http://:8080/", false},
      {"http://[]:80/", false},
      {"http://\\example.test", false},
      {"http://exa mple.test/", false},
      {"http://example.test/\x1b[2J", false},
      {"ftp://example.test/", false},
      {"example.test", false},
  };
  for (const auto& [address, qualifies] : cases) {
    EXPECT_EQ(IsWebAddress(address), qualifies) << address;
  }
}

}  // namespace
}  // namespace tavimora
