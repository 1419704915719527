#pragma once

#include <vector>

#include "platform/display_gamma.h"

namespace tavimora {

// The ramp one display showed when this program first captured it.
struct KeptCapture {
  DisplayId display = 0;
  GammaRamp ramp;

  bool operator==(const KeptCapture&) const = default;
};

// Keeps the ramps captured from the displays for the rest of the login session, so that a
// start after a crash, or a display that comes back, can tell the display's own ramp from one
// this program left behind.
class CapturedRampKeeper {
 public:
  virtual ~CapturedRampKeeper() = default;
  // Whether some place can hold the captures now, so that Load also knows what an earlier run
  // kept; false when none can (and why, on the debug output, once).
  virtual bool CanKeep() { return true; }
  // Nothing when nothing is kept; a capture from an older run may name display 0 for "unknown".
  virtual std::vector<KeptCapture> Load() = 0;
  virtual void Save(const std::vector<KeptCapture>& captures) = 0;
};

}  // namespace tavimora
