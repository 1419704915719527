// One settings access as the program makes it: open the key (read the file), read or write
// one value (a write replaces the file and waits for the disk), close it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/linux/settings_file_store.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/sim/sim_debug_output.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora {
namespace {

namespace fs = std::filesystem;

fs::path MakeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "tavimora-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

// The settings and autostart of one user, in a folder of their own. The folder comes first:
// the members after it are built from it.
struct TemporaryConfig {
  TemporaryConfig() = default;
  ~TemporaryConfig() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  TemporaryConfig(const TemporaryConfig&) = delete;
  TemporaryConfig& operator=(const TemporaryConfig&) = delete;

  bool Ok() const { return !folder.empty(); }

  fs::path folder = MakeTemporaryFolder();
  sim::SimDebugOutput debug;
  linux_platform::SettingsFileStore store{folder / "tavimora", debug};
  linux_platform::XdgAutostart autostart{folder / "autostart", debug};
  RunEntry run_entry{autostart, debug};
  ConfigStore config{store, debug, run_entry};
};

void BM_ReadPos(benchmark::State& state) {
  TemporaryConfig temp;
  if (!temp.Ok()) return state.SkipWithError("no temporary folder");
  temp.config.WritePos(35);
  temp.config.WriteUid("4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  for (auto _ : state) benchmark::DoNotOptimize(temp.config.ReadPos());
}
BENCHMARK(BM_ReadPos)->Unit(benchmark::kMicrosecond);

void BM_WritePos(benchmark::State& state) {
  TemporaryConfig temp;
  if (!temp.Ok()) return state.SkipWithError("no temporary folder");
  temp.config.WriteUid("4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  int level = 0;
  for (auto _ : state) {
    level = level % 100 + 1;
    temp.config.WritePos(level);
  }
}
BENCHMARK(BM_WritePos)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavimora

BENCHMARK_MAIN();
