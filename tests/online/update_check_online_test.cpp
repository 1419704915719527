/*
 * Runs UpdateCheck with the real HTTP client and GUIDs against a local update server, with prompt
 * and debug output simulated. A newer record must ask the user with the description as sent and
 * open the download when the answer is yes. A redirect or an oversized record must show nothing.
 * With a ThreadWorker, the check must run once, off the test thread, even when it is started
 * twice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "online/local_servers.h"
#include "online/update_check.h"
#include "platform/linux/httplib/httplib_client.h"
#include "platform/linux/thread_worker.h"
#include "platform/linux/uuid_guid_source.h"
#include "platform/sim/sim_platform.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing_servers::LocalHttpServer;

// The update server answers every request with the same body.
std::function<void(httplib::Server&)> Answering(std::string body) {
  // The body is copied into the route lambda and again into each handler, so it outlives the
  // caller's string.
  return [body](httplib::Server& server) {
    server.Get("/pc/lastVersion", [body](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "application/json; charset=utf-8");
    });
  };
}

// A record with a newer version, a description in non-ASCII text, and a download URL.
constexpr const char* kNewer =
    R"({"newVersion":"2.1","newVersionDesc":"新版本：更快","newVersionUrl":"https://example.test/d"})";

class UpdateCheckOnlineTest : public testing::Test {
 protected:
  // The worker is a parameter, so a test can use sim.worker or a real thread.
  UpdateCheck CheckAt(const std::string& base, Worker& worker) {
    return UpdateCheck(http, guids, sim.prompt, sim.debug, worker, base);
  }

  sim::SimPlatform sim;
  linux_platform::HttplibClient http;
  linux_platform::UuidGuidSource guids;
};

TEST_F(UpdateCheckOnlineTest, NewerVersionOffersTheDownloadWithTheDescriptionAsSent) {
  LocalHttpServer server(Answering(kNewer));
  // A yes answer leads to OpenUrl with the record's URL.
  sim.prompt.answer_yes = true;
  // The checks follow at once with no wait, which relies on sim.worker having run the check before
  // StartOnce returns.
  CheckAt(server.Base(), sim.worker).StartOnce();

  ASSERT_EQ(server.Seen().size(), 1u);
  // Each check sends a fresh GUID as rd.
  EXPECT_THAT(server.Seen()[0].target,
              MatchesRegex("/pc/lastVersion\\?rd=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                           "[0-9A-F]{12}"));
  EXPECT_EQ(server.Seen()[0].headers.find("User-Agent")->second,
            "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_THAT(sim.debug.lines, ElementsAre("2.1"));
  // The simulated prompt records the title and text joined by '|'.
  EXPECT_THAT(sim.prompt.asked, ElementsAre("版本更新|新版本：更快"));
  EXPECT_THAT(sim.prompt.opened, ElementsAre("https://example.test/d"));
}

TEST_F(UpdateCheckOnlineTest, RedirectAndOversizedRecordShowNothing) {
  LocalHttpServer redirecting([](httplib::Server& server) {
    server.Get("/pc/lastVersion", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/elsewhere", 302);
    });
  });
  // A valid record padded past the body limit.
  LocalHttpServer oversized(Answering(std::string(kNewer) + std::string(1 << 20, ' ')));
  for (const auto* server : {&redirecting, &oversized}) {
    // CheckForUpdate is called directly here, not StartOnce.
    CheckAt(server->Base(), sim.worker).CheckForUpdate();
  }
  // Neither case logs a version or asks the user.
  EXPECT_THAT(sim.prompt.asked, IsEmpty());
  EXPECT_THAT(sim.debug.lines, IsEmpty());
}

// Answers on the worker's thread and tells the test which thread that was.
class RecordingPrompt : public UserPrompt {
 public:
  bool AskYesNo(const std::string&, const std::string& text) override {
    // A second call would throw, because a promise can be set only once.
    asked.set_value({std::this_thread::get_id(), text});
    // Answering no means OpenUrl is never reached.
    return false;
  }
  void OpenUrl(const std::string&) override {}
  std::promise<std::pair<std::thread::id, std::string>> asked;
};

TEST_F(UpdateCheckOnlineTest, CheckRunsOnItsOwnThreadOnce) {
  LocalHttpServer server(Answering(kNewer));
  RecordingPrompt prompt;
  auto answer = prompt.asked.get_future();
  linux_platform::ThreadWorker worker;
  UpdateCheck check(http, guids, prompt, sim.debug, worker, server.Base());
  check.StartOnce();
  // The second StartOnce must not start another check.
  check.StartOnce();

  // Waits up to 10 s for the worker's thread to ask.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const auto [thread, text] = answer.get();
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(text, "新版本：更快");
  // Only one request was sent, despite the two starts.
  EXPECT_EQ(server.Seen().size(), 1u);
}

}  // namespace
}  // namespace tavimora
