#pragma once

#include "filter/gamma_table.h"
#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora {

// The gamma table and the three operations on the display's ramp: capture once and compute
// every level, set the ramp of a level, set the captured ramp back.
class ScreenFilter {
 public:
  ScreenFilter(DisplayGamma& display, CapturedRampKeeper& keeper, DebugOutput& debug)
      : display_(display), keeper_(keeper), debug_(debug) {}

  void BuildGammaTable();
  // Level 0 sets nothing; a level outside 0..100 sets the nearest end's ramp.
  void ApplyFilterLevel(int level);
  void RestoreGamma();

  bool Built() const { return built_; }
  const GammaTable& Table() const { return table_; }

 private:
  GammaRamp ChooseCapture(const GammaRamp& on_display);

  DisplayGamma& display_;
  CapturedRampKeeper& keeper_;
  DebugOutput& debug_;
  GammaTable table_{};
  bool built_ = false;
};

}  // namespace tavimora
