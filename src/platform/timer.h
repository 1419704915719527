#pragma once

#include <functional>
#include <memory>

namespace tavimora {

// A periodic timer of the user-interface thread. Enabling an enabled timer changes nothing;
// disabling and enabling again starts the interval anew. Handlers of all timers run one at a
// time and never overlap.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual int Interval() const = 0;  // milliseconds
};

class TimerService {
 public:
  virtual ~TimerService() = default;
  virtual std::unique_ptr<Timer> CreateTimer(int interval_ms, bool enabled,
                                             std::function<void()> on_timer) = 0;
};

}  // namespace tavimora
