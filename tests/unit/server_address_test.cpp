#include <gtest/gtest.h>

#include "online/server_address.h"

namespace tavimora {
namespace {

TEST(ServerAddressTest, EnvironmentWinsOverTheBuiltInAddress) {
  struct Case {
    const char* environment;  // nullptr: not set
    const char* built_in;
    const char* chosen;
  };
  const Case cases[] = {
      {nullptr, "", ""},
      {nullptr, "http://reports.example:8080", "http://reports.example:8080"},
      {"https://env.example", "http://built.example", "https://env.example"},
      {"http://env.example/", "", "http://env.example"},
      {"", "http://built.example", ""},  // set but empty switches the requests off
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseServerAddress(c.environment, c.built_in), c.chosen)
        << (c.environment ? c.environment : "(unset)") << " / " << c.built_in;
  }
}

}  // namespace
}  // namespace tavimora
