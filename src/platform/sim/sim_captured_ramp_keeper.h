#pragma once

#include "platform/captured_ramp_keeper.h"

namespace tavimora::sim {

class SimCapturedRampKeeper : public CapturedRampKeeper {
 public:
  std::optional<GammaRamp> Load() override { return kept; }
  void Save(const GammaRamp& captured) override { kept = captured; }

  std::optional<GammaRamp> kept;
};

}  // namespace tavimora::sim
