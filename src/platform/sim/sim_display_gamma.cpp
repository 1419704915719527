#include "platform/sim/sim_display_gamma.h"

namespace tavimora::sim {

bool SimDisplayGamma::ReadRamp(GammaRamp& out) {
  ++reads;
  if (read_fails) return false;
  out = ramp;
  return true;
}

bool SimDisplayGamma::SetRamp(const GammaRamp& in) {
  if (set_fails) return false;
  ramp = in;
  uploads.push_back(in);
  return true;
}

}  // namespace tavimora::sim
