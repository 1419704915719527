#pragma once

#include <functional>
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
  using WidenDone = std::function<void(const WidenResult&)>;

  virtual ~GammaRange() = default;
  // Starts widening the range through one step with an administrator's rights, for which the
  // system asks the user first, and returns at once: the step waits for the user and for
  // another process, which the user-interface thread never does. `done` runs on the
  // user-interface thread, from its event loop, once the step has ended; never inside this
  // call, and never once this object is gone.
  virtual void Widen(WidenDone done) = 0;
};

}  // namespace tavimora
