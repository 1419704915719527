#pragma once

#include <string>
#include <vector>

#include "platform/captured_ramp_keeper.h"

namespace tavimora::sim {

// Holds the captures' bytes in memory, in the form every real keeper stores.
class SimCapturedRampKeeper : public CapturedRampKeeper {
 public:
  bool CanKeep() override { return can_keep; }
  std::vector<KeptCapture> Load() override {
    return can_keep ? DecodeKeptCaptures(bytes) : std::vector<KeptCapture>{};
  }
  void Save(const std::vector<KeptCapture>& captures) override {
    if (can_keep) bytes = EncodeKeptCaptures(captures);
  }
  void Forget() override { bytes.clear(); }

  // What is kept now, read or replaced as a test sees fit.
  std::vector<KeptCapture> Kept() const { return DecodeKeptCaptures(bytes); }
  void Keep(const std::vector<KeptCapture>& captures) { bytes = EncodeKeptCaptures(captures); }

  std::string bytes;
  bool can_keep = true;  // false: as if no folder or key could hold them
};

}  // namespace tavimora::sim
