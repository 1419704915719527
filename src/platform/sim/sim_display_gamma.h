#pragma once

#include <vector>

#include "platform/display_gamma.h"

namespace tavimora::sim {

// A display whose ramp lives in memory; every upload is recorded.
class SimDisplayGamma : public DisplayGamma {
 public:
  bool ReadRamp(GammaRamp& ramp) override;
  bool SetRamp(const GammaRamp& ramp) override;

  GammaRamp ramp;                 // what the display shows
  bool read_fails = false;
  bool set_fails = false;
  int reads = 0;
  std::vector<GammaRamp> uploads;  // every accepted SetRamp, in order
};

}  // namespace tavimora::sim
