// What a change of level costs: the level's ramp computed from the capture, one ramp upload
// and its read-back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "platform/linux/x11_display_gamma.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include "bench_anchors.h"

namespace tavimora {
namespace {

void BM_FilterRamp(benchmark::State& state) {
  const GammaRamp identity = IdentityRamp();
  for (auto _ : state) benchmark::DoNotOptimize(FilterRamp(identity, 55));
}
BENCHMARK(BM_FilterRamp);

// The anchor for a level's ramp: the same ramp from the compiler's own long double, with no
// care for compilers where that is not the x87 extended format.
GammaRamp PlainLongDoubleRamp(const GammaRamp& captured, int level) {
  const double p =
      static_cast<double>(static_cast<long double>(level) * static_cast<long double>(0.01));
  const long double red = 1.0L - static_cast<long double>(0.1) * p;
  const long double green = 1.0L - 0.25L * p;
  const long double blue = 1.0L - 0.5L * p;
  GammaRamp ramp;
  for (std::size_t j = 0; j < 256; ++j) {
    ramp.red[j] = static_cast<std::uint16_t>(red * captured.red[j]);
    ramp.green[j] = static_cast<std::uint16_t>(green * captured.green[j]);
    ramp.blue[j] = static_cast<std::uint16_t>(blue * captured.blue[j]);
  }
  return ramp;
}

// A level's ramp, computed at each change of level, and its anchor in turns, so that both see
// the same load of a shared machine; x_long_double is the ratio of their medians.
void BM_LevelRampVsLongDouble(benchmark::State& state) {
  const GammaTable table(IdentityRamp());
  const GammaRamp identity = IdentityRamp();
  TurnTimes times(2);
  int level = 0;
  bool same = true;
  for (auto _ : state) {
    level = (level + 37) % 101;
    GammaRamp ours;
    GammaRamp anchor;
    times.Time(0, [&] { ours = table[static_cast<std::size_t>(level) + 1]; });
    times.Time(1, [&] { anchor = PlainLongDoubleRamp(identity, level); });
    benchmark::DoNotOptimize(ours);
    benchmark::DoNotOptimize(anchor);
    same = same && ours == anchor;
  }
  state.counters["ramp_us"] = times.MedianMicroseconds(0);
  state.counters["long_double_us"] = times.MedianMicroseconds(1);
  state.counters["x_long_double"] = times.MedianMicroseconds(0) / times.MedianMicroseconds(1);
  if (!same) state.SkipWithError("a ramp differs from the long double one");
}
BENCHMARK(BM_LevelRampVsLongDouble);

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
  filter->ApplyFilterLevel(100);  // the CRTC is looked up once, before the clock runs
  // Levels 1 to 100 in turn, as a dragged dial sends them.
  int level = 0;
  const unsigned long requests_before = display.RequestsSent();
  for (auto _ : state) {
    level = level % 100 + 1;
    filter->ApplyFilterLevel(level);
  }
  // The upload itself is the one request without a reply: any further request per level is
  // a look-up, a sync or the read-back, each a round trip; the read-back is the one expected.
  state.counters["round_trips_per_upload"] =
      static_cast<double>(display.RequestsSent() - requests_before) /
          static_cast<double>(state.iterations()) -
      1;
  filter->RestoreGamma();
}
BENCHMARK(BM_ApplyFilterLevel_X11)->Unit(benchmark::kMicrosecond);

// One read-back of a display's ramp, as the filter does after every upload and, while a level
// is set, every 5 s: one round trip to the X server and a reply of the CRTC's curves.
void BM_ReadRamp_X11(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run under tests/with-xorg-dummy");
    return;
  }
  sim::SimDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  const std::vector<DisplayId> displays = display.Displays();
  if (displays.empty()) {
    state.SkipWithError("the X display has no CRTC with gamma curves");
    return;
  }
  GammaRamp ramp;
  for (auto _ : state) {
    if (!display.ReadRamp(displays.front(), ramp)) {
      state.SkipWithError("the ramp could not be read");
      break;
    }
    benchmark::DoNotOptimize(ramp);
  }
}
BENCHMARK(BM_ReadRamp_X11)->Unit(benchmark::kMicrosecond);

// The check of the displays that the program repeats every 5 s at rest with a level set: every
// display read back and compared with the level's ramp, nothing set again. Its CPU time is the
// program's own share of one check; the wait for the server's answer and the wake-up from the
// timer come on top of it in the kernel (see the rest figures in README.md).
void BM_CheckDisplays_X11(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run under tests/with-xorg-dummy");
    return;
  }
  sim::SimDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(display, keeper, debug);
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(50);
  if (!filter.ShowsLevel()) {
    state.SkipWithError("the X display has no CRTC that takes a level");
    return;
  }
  const std::size_t lines = debug.lines.size();
  for (auto _ : state) filter.CheckDisplays();
  if (debug.lines.size() != lines) state.SkipWithError("a check set the level again");
  filter.RestoreGamma();
}
BENCHMARK(BM_CheckDisplays_X11)->Unit(benchmark::kMicrosecond);

// The filter's uploads and the raw ones in turns, 100 of each per iteration, so that both see
// the same load of a shared machine and server; x_raw is the ratio of their median wall times.
void BM_ApplyFilterLevelVsRawUpload_X11(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run under tests/with-xvfb");
    return;
  }
  sim::SimDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  RawUpload raw;
  if (!display.Connected() || !raw.Ready()) {
    state.SkipWithError("the X display cannot be opened or has no gamma curves");
    return;
  }
  sim::SimCapturedRampKeeper keeper;
  auto filter = std::make_unique<ScreenFilter>(display, keeper, debug);
  filter->BuildGammaTable();
  filter->ApplyFilterLevel(100);
  TurnTimes times(2);
  for (auto _ : state) {
    times.TimeEach(0, 100, [&] {
      for (int level = 1; level <= 100; ++level) filter->ApplyFilterLevel(level);
    });
    times.TimeEach(1, 100, [&] {
      for (int i = 0; i < 100; ++i) raw.Upload();
    });
  }
  const double upload_us = times.MedianMicroseconds(0);
  const double raw_us = times.MedianMicroseconds(1);
  state.counters["upload_us"] = upload_us;
  state.counters["raw_us"] = raw_us;
  state.counters["x_raw"] = upload_us / raw_us;
  filter->RestoreGamma();
}
BENCHMARK(BM_ApplyFilterLevelVsRawUpload_X11)->Unit(benchmark::kMillisecond);

// The X display's first `count` CRTCs alone, so that filters over one, two and four CRTCs can
// run in turns on one server in one state.
class FirstDisplays : public DisplayGamma {
 public:
  FirstDisplays(DisplayGamma& all, std::size_t count) : all_(all), count_(count) {}
  std::vector<DisplayId> Displays() override {
    std::vector<DisplayId> displays = all_.Displays();
    displays.resize(std::min(displays.size(), count_));
    return displays;
  }
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override {
    return all_.ReadRamp(display, ramp);
  }
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override {
    return all_.SetRamp(display, ramp);
  }
  void SetChangeHandler(std::function<void()>) override {}

 private:
  DisplayGamma& all_;
  std::size_t count_;
};

// Switches on three more outputs of Xorg's dummy driver beside the first, small enough to fit
// the screen the server starts with, and off again at the end.
class ThreeMoreOutputs {
 public:
  ThreeMoreOutputs() {
    Xrandr("--newmode tavimora-bench 23.75 640 664 720 800 480 483 487 500 -hsync +vsync");
    const char* left_of_it = "DUMMY0";
    for (const char* output : kOutputs) {
      ok_ = ok_ && Xrandr(std::string("--addmode ") + output + " tavimora-bench") &&
            Xrandr(std::string("--output ") + output + " --mode tavimora-bench --right-of " +
                   left_of_it);
      left_of_it = output;
    }
  }
  ~ThreeMoreOutputs() {
    for (const char* output : kOutputs) Xrandr(std::string("--output ") + output + " --off");
  }
  ThreeMoreOutputs(const ThreeMoreOutputs&) = delete;
  ThreeMoreOutputs& operator=(const ThreeMoreOutputs&) = delete;

  bool Ready() const { return ok_; }

 private:
  static constexpr const char* kOutputs[] = {"DUMMY1", "DUMMY2", "DUMMY3"};
  static bool Xrandr(const std::string& arguments) {
    return std::system(("xrandr " + arguments + " >/dev/null 2>&1").c_str()) == 0;
  }
  bool ok_ = true;
};

// One change of level with one, two and four CRTCs, and the raw upload to one CRTC, in turns
// of 100 levels each, so that all see the same load of a shared machine and server. The
// counters are the median wall time of one level change, and its ratio to the raw upload.
void BM_ApplyFilterLevelByCrtcs_X11(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run under tests/with-xorg-dummy");
    return;
  }
  const ThreeMoreOutputs outputs;
  sim::SimDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  RawUpload raw;
  if (!outputs.Ready() || display.Displays().size() < 4 || !raw.Ready()) {
    state.SkipWithError("four CRTCs with gamma curves are needed: run under tests/with-xorg-dummy");
    return;
  }
  constexpr std::size_t kCounts[] = {1, 2, 4};
  std::vector<std::unique_ptr<FirstDisplays>> displays;
  std::vector<std::unique_ptr<ScreenFilter>> filters;
  sim::SimCapturedRampKeeper keeper;
  for (const std::size_t count : kCounts) {
    displays.push_back(std::make_unique<FirstDisplays>(display, count));
    filters.push_back(std::make_unique<ScreenFilter>(*displays.back(), keeper, debug));
    filters.back()->BuildGammaTable();
  }
  // The filters' series first, the raw upload's last.
  TurnTimes times(filters.size() + 1);
  const std::size_t raw_series = filters.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < filters.size(); ++i) {
      times.TimeEach(i, 100, [&] {
        for (int level = 1; level <= 100; ++level) filters[i]->ApplyFilterLevel(level);
      });
    }
    times.TimeEach(raw_series, 100, [&] {
      for (int i = 0; i < 100; ++i) raw.Upload();
    });
  }
  const double raw_us = times.MedianMicroseconds(raw_series);
  state.counters["raw_us"] = raw_us;
  for (std::size_t i = 0; i < filters.size(); ++i) {
    const std::string crtcs = std::to_string(kCounts[i]) + "_crtcs";
    state.counters[crtcs + "_us"] = times.MedianMicroseconds(i);
    state.counters[crtcs + "_x_raw"] = times.MedianMicroseconds(i) / raw_us;
  }
  filters.back()->RestoreGamma();
}
BENCHMARK(BM_ApplyFilterLevelByCrtcs_X11)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavimora

BENCHMARK_MAIN();
