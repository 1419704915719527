// One change of level while the dial is dragged: from the mouse event on the scene to the
// ramp handed to the display, on the in-memory platform (the display's own upload is timed
// by the gamma benchmark).
#include <benchmark/benchmark.h>

#include "platform/sim/sim_platform.h"
#include "ui/forms.h"

namespace {

void BM_DialDragToRampUpload(benchmark::State& state) {
  using namespace tavimora;
  sim::SimPlatform sim;
  Forms forms;
  CreateForms(sim.platform, forms);
  TForm1& form = *forms.form1;
  form.Show();
  sim.clock.Advance(2000);  // the fade-in is over
  form.ShowPanelRequest();
  const float y = form.TrackBar1->SceneY() + form.TrackBar1->Height() / 2;
  const float left = form.TrackBar1->SceneX() + 10;
  form.dxScene1->MousePress(scene::MouseButton::Left, left, y);
  float step = 0;
  for (auto _ : state) {
    // Alternate between two places far enough apart to change the level every time.
    step = step == 0 ? 100 : 0;
    form.dxScene1->MouseMove(left + step, y);
  }
  form.dxScene1->MouseRelease(scene::MouseButton::Left, left, y);
  state.counters["uploads"] = static_cast<double>(sim.gamma.uploads.size());
}
BENCHMARK(BM_DialDragToRampUpload);

}  // namespace

BENCHMARK_MAIN();
