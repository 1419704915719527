// What a change of level costs on Windows: one ramp upload through GDI. Under Wine the ramp
// goes on to the X server's XF86VidMode ramp, so run it on Xorg with the dummy driver
// (tests/with-xorg-dummy) and compare with bench_gamma_bench's BM_ApplyFilterLevel_X11 on
// the same server.
#include <cstdio>

#include "filter/screen_filter.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/win32/gdi_display_gamma.h"
#include "win32_timing.h"

int main() {
  using namespace tavimora;
  sim::SimDebugOutput debug;
  win32::GdiDisplayGamma display(debug);
  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(display, keeper, debug);
  filter.BuildGammaTable();
  if (!filter.Built()) {
    std::fprintf(stderr,
                 "The display's gamma ramp cannot be read: under Wine, run this on Xorg "
                 "with the dummy driver (tests/with-xorg-dummy).\n");
    return 1;
  }
  // Levels 1 to 100 in turn, as a dragged dial sends them.
  int level = 0;
  bench::Measure("ApplyFilterLevel_Gdi", [&] {
    level = level % 100 + 1;
    filter.ApplyFilterLevel(level);
  });
  GammaRamp ramp;
  const DisplayId primary = display.Displays().front();
  bench::Measure("ReadRamp_Gdi", [&] { display.ReadRamp(primary, ramp); });
  filter.RestoreGamma();
  return 0;
}
