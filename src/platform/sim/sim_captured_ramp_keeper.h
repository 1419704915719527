#pragma once

#include "platform/captured_ramp_keeper.h"

namespace tavimora::sim {

class SimCapturedRampKeeper : public CapturedRampKeeper {
 public:
  bool CanKeep() override { return can_keep; }
  std::vector<KeptCapture> Load() override { return can_keep ? kept : std::vector<KeptCapture>{}; }
  void Save(const std::vector<KeptCapture>& captures) override {
    if (can_keep) kept = captures;
  }

  std::vector<KeptCapture> kept;
  bool can_keep = true;  // false: as if no folder or key could hold them
};

}  // namespace tavimora::sim
