/*
 * Runs LaunchReports with the real HTTP client and GUID source against local servers, while
 * settings, debug output, OS version and worker come from the simulated platform. The tests check
 * the targets and the order of debug lines on a first start, how a stored identifier is escaped
 * into the query, and that server failures are only logged while the version is still stored. The
 * last test swaps in a ThreadWorker and a thread-safe debug output, to show that a server holding
 * its answer delays only the worker's thread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "online/launch_reports.h"
#include "online/local_servers.h"
#include "platform/linux/httplib/httplib_client.h"
#include "platform/linux/thread_worker.h"
#include "platform/linux/uuid_guid_source.h"
#include "platform/sim/sim_platform.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing_servers::LocalHttpServer;

// An uppercase hexadecimal GUID in groups of 8-4-4-4-12, with no braces.
constexpr const char* kGuidPattern = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

void ReportRoute(httplib::Server& server) {
  server.Get("/data/collect/submit",
             [](const httplib::Request& request, httplib::Response& response) {
               // Echoes the mc parameter, so each "response:" line names the event that was
               // answered.
               response.set_content("got " + request.get_param_value("mc"), "text/plain");
             });
}

// Lines written from any thread, and a wait for one of them.
class LockedDebugOutput : public DebugOutput {
 public:
  // The notify happens under the lock, so a WaitFor in progress re-checks the lines after every
  // write.
  void Write(std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    written_.notify_all();
  }
  bool WaitFor(const std::string& line) {
    std::unique_lock lock(mutex_);
    // Gives up after 20 s and returns false if the line never appeared.
    return written_.wait_for(lock, std::chrono::seconds(20), [&] {
      return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    });
  }
  // Returns a copy taken under the lock, so the caller can inspect it while the worker keeps
  // writing.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable written_;
  std::vector<std::string> lines_;
};

// The real HTTP client and GUIDs against a local report server; settings in memory.
class LaunchReportsOnlineTest : public testing::Test {
 protected:
  // Defaults to the program's kReportLimits. The failure test passes shorter limits so that the
  // silent server ends quickly.
  LaunchReports ReportsTo(const std::string& base, HttpLimits limits = kReportLimits) {
    return LaunchReports(config, sim.debug, http, guids, sim.os_version, sim.worker, base, limits);
  }
  // Reads the uid that the reports stored in the simulated settings. Called after ReportLaunch,
  // because a first start creates it.
  std::string StoredUid() { return sim.settings.keys[kConfigKey]["uid"].text; }

  // Members are built in declaration order: sim first, since every later member takes parts of it,
  // and run_entry before config, which holds it.
  sim::SimPlatform sim;
  RunEntry run_entry{sim.autostart, sim.debug};
  ConfigStore config{sim.settings, sim.debug, run_entry};
  linux_platform::HttplibClient http;
  linux_platform::UuidGuidSource guids;
};

TEST_F(LaunchReportsOnlineTest, FirstStartSendsBothReportsWithOneNewIdentifier) {
  LocalHttpServer server(ReportRoute);
  ReportsTo(server.Base()).ReportLaunch();

  // Only now does the uid exist: the first report created it, and both reports must carry this one
  // value.
  const std::string uid = StoredUid();
  ASSERT_THAT(uid, MatchesRegex(kGuidPattern));
  auto target = [&](const std::string& event) {
    return "/data/collect/submit?an=zelpc&av=2.0&mc=" + event + "&c=tavimapp&ic=" + uid +
           "&cln=&clp=windows&clv=Widnows10&clm=Widnows10";
  };
  const auto seen = server.Seen();
  // Exactly two requests in this order: the daily report first, then the first-install report.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, target("active_today"));
  EXPECT_EQ(seen[1].target, target("first_active"));
  for (const auto& request : seen) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.headers.find("Accept")->second, "text/html, */*");
    EXPECT_EQ(request.headers.find("User-Agent")->second, "Mozilla/3.0 (compatible; Indy Library)");
  }
  // The log shows the order of steps: the uid is created before the first report, the version is
  // checked only after it, and the version is stored last, after the second response.
  EXPECT_THAT(
      sim.debug.lines,
      ElementsAre("GetRegUid uid not exist!!!", "created key uid!!!",
                  "url:" + server.Base() + target("active_today"), "response:got active_today",
                  "GetRegVersion version not exist!!!", "install for the first time",
                  "GetRegUid:" + uid, "url:" + server.Base() + target("first_active"),
                  "response:got first_active", "created key currentversion!!!"));
}

TEST_F(LaunchReportsOnlineTest, UnsafeIdentifierCannotAddQueryKeys) {
  LocalHttpServer server(ReportRoute);
  // A stored uid holding '&', '=' and a space, which would add a forged mc key if pasted into the
  // query raw.
  sim.settings.keys[kConfigKey]["uid"] = {ValueType::String, 0, "x&mc=forged y"};
  ReportsTo(server.Base()).ReportEvent("active_today");
  ASSERT_EQ(server.Seen().size(), 1u);
  // Each of those characters is percent-escaped inside ic, so the server still sees only the
  // query's own keys.
  EXPECT_THAT(server.Seen()[0].target, testing::HasSubstr("&ic=x%26mc%3Dforged%20y&cln="));
  EXPECT_THAT(sim.debug.lines, testing::Contains("response:got active_today"));
}

TEST_F(LaunchReportsOnlineTest, ServerFailuresAreDroppedAndTheVersionIsStored) {
  // The third bound, 600 ms, keeps each of the silent server's two reports short.
  const HttpLimits short_limits{milliseconds(300), milliseconds(300), milliseconds(600), 1 << 20};
  LocalHttpServer error_server([](httplib::Server& server) {
    server.Get("/data/collect/submit", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("broken", "text/plain");
    });
  });
  LocalHttpServer redirecting([](httplib::Server& server) {
    server.Get("/data/collect/submit", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/elsewhere", 301);
    });
  });
  testing_servers::SilentServer silent;
  // Four kinds of failure in turn: connection refused, no answer, a 500 with a body, and a 301.
  const std::string bases[] = {testing_servers::ClosedPortBase(), silent.Base(),
                               error_server.Base(), redirecting.Base()};
  for (const auto& base : bases) {
    SCOPED_TRACE(base);
    // With the settings cleared, each pass is a first start and so sends two reports.
    sim.settings.keys.clear();
    sim.debug.lines.clear();
    ReportsTo(base, short_limits).ReportLaunch();
    // Both reports are attempted, so there are two "url:" lines.
    EXPECT_EQ(std::count_if(sim.debug.lines.begin(), sim.debug.lines.end(),
                            [](const std::string& line) { return line.rfind("url:", 0) == 0; }),
              2);
    // A failed report writes no "response:" line, even when the server sent a body with its 500.
    for (const auto& line : sim.debug.lines)
      EXPECT_EQ(line.rfind("response:", 0), std::string::npos);
    // The version is stored although neither report got through.
    EXPECT_EQ(sim.settings.keys[kConfigKey]["currentversion"].text, "2.0");
  }
  EXPECT_EQ(redirecting.Seen().size(), 2u) << "one request per report, the redirect not followed";
}

TEST_F(LaunchReportsOnlineTest, ServerThatHoldsItsAnswerHoldsUpOnlyTheWorkerThread) {
  // The shared future is copied into both handler lambdas. Each request blocks until release is
  // set.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LocalHttpServer server([released](httplib::Server& routes) {
    routes.Get("/data/collect/submit",
               [released](const httplib::Request& request, httplib::Response& response) {
                 released.wait();
                 response.set_content("late " + request.get_param_value("mc"), "text/plain");
               });
  });
  LockedDebugOutput debug;
  // Unlike sim.worker, this runs the reports on a thread of its own.
  linux_platform::ThreadWorker worker;
  LaunchReports reports(config, debug, http, guids, sim.os_version, worker, server.Base());
  // Returns before the server answers, since the requests wait on the worker thread.
  reports.ReportLaunch();  // a first start: two reports
  // Reached at once only if the start did not wait for the server; had it waited, both
  // reports would have run out of time before the server was let go.
  release.set_value();

  // The last line the worker writes. Once it is there, both reports have finished.
  ASSERT_TRUE(debug.WaitFor("response:late first_active"));
  const std::string url = "url:" + server.Base() + "/data/collect/submit?an=zelpc&av=2.0&mc=";
  const std::string query =
      "&c=tavimapp&ic=" + StoredUid() + "&cln=&clp=windows&clv=Widnows10&clm=Widnows10";
  std::vector<std::string> report_lines = debug.Lines();
  std::erase(report_lines, "install for the first time");  // written on this thread
  // The worker's lines come in report order, each URL followed by its late answer.
  EXPECT_THAT(report_lines,
              ElementsAre(url + "active_today" + query, "response:late active_today",
                          url + "first_active" + query, "response:late first_active"));
}

}  // namespace
}  // namespace tavimora
