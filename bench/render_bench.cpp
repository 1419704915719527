// What drawing the windows costs: building both windows' scenes, drawing each once with a
// cold picture cache (the first paint after start), repainting with a warm one (every later
// frame), and cutting the window shape from a frame. Peak memory is printed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <cstdio>

#include "../tools/preview_states.h"
#include "platform/qt/alpha_region.h"
#include "platform/qt/scene_renderer.h"
#include "ui/unit1_layout.h"
#include "ui/unit2.h"

namespace tavimora {
namespace {

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BM_BuildForm1Layout(benchmark::State& state) {
  for (auto _ : state) {
    TForm1Layout layout;
    BuildForm1Layout(layout);
    benchmark::DoNotOptimize(layout.dxScene1.get());
  }
}
BENCHMARK(BM_BuildForm1Layout)->Unit(benchmark::kMicrosecond);

void BM_BuildForm2Layout(benchmark::State& state) {
  for (auto _ : state) {
    TForm2 form;
    BuildForm2Layout(form);
    benchmark::DoNotOptimize(form.dxscn1.get());
  }
}
BENCHMARK(BM_BuildForm2Layout)->Unit(benchmark::kMicrosecond);

// One named state drawn at the given device pixel ratio; `cold` starts every frame with an
// empty picture cache, as the first paint of a window does.
void RenderState(benchmark::State& state, const char* name, double ratio, bool cold) {
  preview::Program program;
  scene::Scene& scene = *program.Apply(name);
  qt::SceneRenderer warm_renderer;
  warm_renderer.Render(scene, ratio);
  for (auto _ : state) {
    if (cold) {
      qt::SceneRenderer renderer;
      benchmark::DoNotOptimize(renderer.Render(scene, ratio));
    } else {
      benchmark::DoNotOptimize(warm_renderer.Render(scene, ratio));
    }
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK_CAPTURE(RenderState, form1_full_card_first, "full-card", 1.0, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderState, form1_full_card_repaint, "full-card", 1.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderState, form1_mini_repaint, "mini-on", 1.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderState, form1_full_card_repaint_2x, "full-card", 2.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderState, form2_level_first, "level-50", 1.0, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderState, form2_level_repaint, "level-50", 1.0, false)
    ->Unit(benchmark::kMillisecond);

// The input shape is cut again after each change of the scene.
void BM_ShapeFromFrame(benchmark::State& state) {
  preview::Program program;
  qt::SceneRenderer renderer;
  const QImage frame = renderer.Render(*program.Apply("full-card"));
  for (auto _ : state) benchmark::DoNotOptimize(qt::AlphaRegion(frame, 0));
}
BENCHMARK(BM_ShapeFromFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavimora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("peak RSS: %.1f MB\n", tavimora::PeakRssMegabytes());
  return 0;
}
