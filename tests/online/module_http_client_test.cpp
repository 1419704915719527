/*
 * Tests ModuleHttpClient, which loads the HTTP module on its first request. Concurrent first
 * requests must all be answered without any debug output. A module path that cannot be loaded
 * fails every request, is reported once, and sends nothing. A last test checks that HttpModulePath
 * gives an absolute path ending in the module's file name.
 */
#include "platform/linux/module_http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "online/http_request.h"
#include "online/local_servers.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_servers::LocalHttpServer;

void Hello(httplib::Server& server) {
  server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("hello", "text/plain");
  });
}

// The module is loaded by whichever request comes first, also when two come at once.
TEST(ModuleHttpClientTest, TheFirstRequestsLoadTheModuleAndAreAnswered) {
  LocalHttpServer server(Hello);
  sim::SimDebugOutput debug;
  linux_platform::ModuleHttpClient client(debug, TAVIMORA_HTTP_MODULE);
  // Four threads request at once, so several may reach the module loading at the same moment. Each
  // writes only its own slot.
  std::vector<std::optional<std::string>> answers(4);
  std::vector<std::thread> requests;
  for (auto& answer : answers) {
    requests.emplace_back([&] { answer = FetchBody(client, server.Base() + "/ok", HttpLimits{}); });
  }
  for (auto& request : requests) request.join();
  for (const auto& answer : answers) EXPECT_EQ(answer, "hello");
  // A successful load writes no debug line.
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST(ModuleHttpClientTest, AMissingModuleFailsEveryRequestAndSaysSoOnce) {
  LocalHttpServer server(Hello);
  sim::SimDebugOutput debug;
  // A path that cannot exist, so the load fails.
  linux_platform::ModuleHttpClient client(debug, "/nonexistent/tavimora-http.so");
  EXPECT_EQ(FetchBody(client, server.Base() + "/ok", HttpLimits{}), std::nullopt);
  EXPECT_EQ(FetchBody(client, server.Base() + "/ok", HttpLimits{}), std::nullopt);
  // Two failed requests, yet only one line, so the load failure is reported once.
  EXPECT_THAT(debug.lines,
              ElementsAre(HasSubstr("Could not load the network module /nonexistent/")));
  // Nothing reaches the server when the module is missing.
  EXPECT_THAT(server.Seen(), IsEmpty());
}

// Found beside the program as the install rules put it, whatever the environment says.
TEST(ModuleHttpClientTest, TheModuleIsLookedForFromTheProgramsPlace) {
  // The path must be absolute and lie under a "tavimora" directory.
  const auto path = linux_platform::HttpModulePath();
  EXPECT_TRUE(path.is_absolute());
  EXPECT_EQ(path.filename(), "tavimora-http.so");
  EXPECT_THAT(path.string(), HasSubstr("/tavimora/"));
}

}  // namespace
}  // namespace tavimora
