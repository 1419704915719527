#pragma once

#include <optional>

#include "platform/display_gamma.h"

namespace tavimora {

// Keeps the ramp captured at start for the rest of the login session, so that a start after
// a crash can tell the display's own ramp from one this program left behind.
class CapturedRampKeeper {
 public:
  virtual ~CapturedRampKeeper() = default;
  virtual std::optional<GammaRamp> Load() = 0;
  virtual void Save(const GammaRamp& captured) = 0;
};

}  // namespace tavimora
