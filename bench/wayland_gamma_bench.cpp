// What a change of level costs on a wlroots compositor: the ramp resampled to the output's
// length, a memory file and one request; the read-back answers from what was set, with no
// round trip. Against the tests' own compositor on its thread, which reads every table.
#include <benchmark/benchmark.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "filter/screen_filter.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/wayland/wlr_display_gamma.h"
#include "wayland/compositor/test_compositor.h"

namespace tavimora {
namespace {

// Levels 1 to 100 in turn, as a dragged dial sends them, to one output of `range(0)` entries;
// every 100 levels the compositor is waited for, so that the tables cannot pile up unread.
void BM_ApplyFilterLevel_Wlr(benchmark::State& state) {
  testing_support::TestCompositor compositor;
  compositor.AddOutput(static_cast<std::uint32_t>(state.range(0)));
  sim::SimDebugOutput debug;
  wayland_platform::WlrDisplayGamma display(
      wayland_platform::CompositorConnection(wl_display_connect_to_fd(compositor.ConnectClient())),
      debug);
  sim::SimCapturedRampKeeper keeper;
  auto filter = std::make_unique<ScreenFilter>(display, keeper, debug);
  filter->BuildGammaTable();
  int level = 0;
  for (auto _ : state) {
    level = level % 100 + 1;
    filter->ApplyFilterLevel(level);
    if (level == 100) display.FinishUploads();
  }
  display.FinishUploads();
}
BENCHMARK(BM_ApplyFilterLevel_Wlr)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavimora

BENCHMARK_MAIN();
