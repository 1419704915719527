#include "filter/screen_filter.h"

#include <algorithm>

namespace tavimora {

void ScreenFilter::BuildGammaTable() {
  GammaRamp on_display;
  if (!display_.ReadRamp(on_display)) {
    table_[0] = on_display;
    return;  // nothing meaningful to set from now on
  }
  table_[0] = ChooseCapture(on_display);
  FillLevelRamps(table_);
  keeper_.Save(table_[0]);
  built_ = true;
}

GammaRamp ScreenFilter::ChooseCapture(const GammaRamp& on_display) {
  // No working display shows an all-black ramp; some virtual servers report one. Dimming or
  // restoring from it would turn the screen black.
  if (IsAllZero(on_display)) {
    debug_.Write("gamma ramp reads as all zero; taking the identity ramp");
    return IdentityRamp();
  }
  // After a crash the display still shows a level this program set from the capture kept for
  // this session; capturing that tinted ramp would darken the screen further at every start.
  if (const auto kept = keeper_.Load(); kept && *kept != on_display) {
    GammaTable from_kept;
    from_kept[0] = *kept;
    FillLevelRamps(from_kept);
    if (std::find(from_kept.begin() + 1, from_kept.end(), on_display) != from_kept.end()) {
      debug_.Write("display keeps a filtered ramp from an earlier run; restoring its capture");
      return *kept;
    }
  }
  return on_display;
}

void ScreenFilter::ApplyFilterLevel(int level) {
  if (level == 0 || !built_) return;
  display_.SetRamp(table_[static_cast<std::size_t>(ClampFilterLevel(level)) + 1]);
}

void ScreenFilter::RestoreGamma() {
  if (!built_) return;
  display_.SetRamp(table_[0]);
}

}  // namespace tavimora
