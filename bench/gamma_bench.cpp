// What a change of level costs: the table is computed once at start, after that every level
// is one ramp upload.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "platform/linux/x11_display_gamma.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"

namespace tavimora {
namespace {

void BM_FilterRamp(benchmark::State& state) {
  const GammaRamp identity = IdentityRamp();
  for (auto _ : state) benchmark::DoNotOptimize(FilterRamp(identity, 55));
}
BENCHMARK(BM_FilterRamp);

void BM_FillLevelRamps(benchmark::State& state) {
  auto table = std::make_unique<GammaTable>();
  (*table)[0] = IdentityRamp();
  for (auto _ : state) {
    FillLevelRamps(*table);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillLevelRamps)->Unit(benchmark::kMillisecond);

// A display in memory showing the identity ramp, and what the filter needs beside it.
struct SimDisplay {
  SimDisplay() { display.ramp = IdentityRamp(); }
  std::unique_ptr<ScreenFilter> NewFilter() {
    return std::make_unique<ScreenFilter>(display, keeper, debug);
  }
  sim::SimDisplayGamma display;
  sim::SimCapturedRampKeeper keeper;
  sim::SimDebugOutput debug;
};

void BM_BuildGammaTable_Sim(benchmark::State& state) {
  SimDisplay sim;
  for (auto _ : state) {
    auto filter = sim.NewFilter();
    filter->BuildGammaTable();
    benchmark::DoNotOptimize(filter->Table()[101]);
  }
}
BENCHMARK(BM_BuildGammaTable_Sim)->Unit(benchmark::kMillisecond);

void BM_ApplyFilterLevel_Sim(benchmark::State& state) {
  SimDisplay sim;
  sim::SimDisplayGamma& display = sim.display;
  auto filter = sim.NewFilter();
  filter->BuildGammaTable();
  int level = 0;
  for (auto _ : state) {
    level = level % 100 + 1;
    filter->ApplyFilterLevel(level);
    // The sim keeps every upload; drop them now and then so memory stays flat.
    if (display.uploads.size() == 4096) display.uploads.clear();
  }
}
BENCHMARK(BM_ApplyFilterLevel_Sim);

void BM_ApplyFilterLevel_X11(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run under tests/with-xvfb");
    return;
  }
  sim::SimDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  if (!display.Connected()) {
    state.SkipWithError("the X display cannot be opened");
    return;
  }
  sim::SimCapturedRampKeeper keeper;
  auto filter = std::make_unique<ScreenFilter>(display, keeper, debug);
  filter->BuildGammaTable();
  // Levels 1 to 100 in turn, as a dragged dial sends them.
  int level = 0;
  for (auto _ : state) {
    level = level % 100 + 1;
    filter->ApplyFilterLevel(level);
  }
  filter->RestoreGamma();
}
BENCHMARK(BM_ApplyFilterLevel_X11)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavimora

BENCHMARK_MAIN();
