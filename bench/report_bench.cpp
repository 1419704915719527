// The launch reports of one show of the main window. The show itself reads the settings and
// hands the requests to a worker thread; the requests, measured here with the real HTTP
// client and time limits on a worker that runs them at once, keep only that thread busy.
// After the first start a show sends one report.

#include <benchmark/benchmark.h>

#include "../tests/online/local_servers.h"
#include "online/launch_reports.h"
#include "platform/linux/httplib/httplib_client.h"
#include "platform/linux/uuid_guid_source.h"
#include "platform/sim/sim_platform.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora {
namespace {

void ReportLaunchTo(benchmark::State& state, const std::string& base) {
  sim::SimPlatform sim;
  RunEntry run_entry{sim.autostart, sim.debug};
  ConfigStore config{sim.settings, sim.debug, run_entry};
  linux_platform::HttplibClient http;
  linux_platform::UuidGuidSource guids;
  LaunchReports reports(config, sim.debug, http, guids, sim.os_version, sim.worker, base);
  reports.ReportLaunch();  // the first start, with its extra report, is not measured
  for (auto _ : state) {
    reports.ReportLaunch();
    sim.debug.lines.clear();
  }
}

// What the show's own thread spends: settings, identifier, address and the hand-over.
void BM_ReportLaunchOnTheShowsThread(benchmark::State& state) {
  sim::SimPlatform sim;
  RunEntry run_entry{sim.autostart, sim.debug};
  ConfigStore config{sim.settings, sim.debug, run_entry};
  LaunchReports reports(config, sim.debug, sim.http, sim.guids, sim.os_version, sim.worker,
                        "http://reports.test");
  reports.ReportLaunch();
  for (auto _ : state) {
    reports.ReportLaunch();
    sim.debug.lines.clear();
    sim.http.requests.clear();
  }
}
BENCHMARK(BM_ReportLaunchOnTheShowsThread);

void BM_ReportLaunchReachable(benchmark::State& state) {
  testing_servers::LocalHttpServer server([](httplib::Server& routes) {
    routes.Get("/data/collect/submit", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("ok", "text/plain");
    });
  });
  ReportLaunchTo(state, server.Base());
}
BENCHMARK(BM_ReportLaunchReachable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportLaunchClosedPort(benchmark::State& state) {
  ReportLaunchTo(state, testing_servers::ClosedPortBase());
}
BENCHMARK(BM_ReportLaunchClosedPort)->Unit(benchmark::kMillisecond)->UseRealTime();

// Accepts and never answers: each report waits out its read limit.
void BM_ReportLaunchSilent(benchmark::State& state) {
  testing_servers::SilentServer server;
  ReportLaunchTo(state, server.Base());
}
BENCHMARK(BM_ReportLaunchSilent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace tavimora

BENCHMARK_MAIN();
