#pragma once

#include <string>

namespace tavimora {

// The system's own limit on how far a display's ramp may stray from the identity, where it
// has one that an administrator can widen (Windows: GdiIcmGammaRange). Platforms without such
// a limit lend none.
class GammaRange {
 public:
  enum class Outcome {
    kWidened,   // takes effect once the user signs out and in again
    kDeclined,  // the user said no to the system's prompt: nothing changed
    kFailed,    // the step could not run or did not finish; `reason` says why
  };
  struct WidenResult {
    Outcome outcome = Outcome::kFailed;
    std::string reason;
  };

  virtual ~GammaRange() = default;
  // Widens the range through one step with an administrator's rights, for which the system
  // asks the user first. Returns when the step has ended.
  virtual WidenResult Widen() = 0;
};

}  // namespace tavimora
