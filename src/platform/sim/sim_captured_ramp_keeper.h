#pragma once

#include "platform/captured_ramp_keeper.h"

namespace tavimora::sim {

class SimCapturedRampKeeper : public CapturedRampKeeper {
 public:
  std::vector<KeptCapture> Load() override { return kept; }
  void Save(const std::vector<KeptCapture>& captures) override { kept = captures; }

  std::vector<KeptCapture> kept;
};

}  // namespace tavimora::sim
