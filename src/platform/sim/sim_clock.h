#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/timer.h"

namespace tavimora::sim {

// Virtual time: nothing happens until a test advances the clock, and then the due ticks run
// in time order (timers due at the same moment in the order they were created).
class SimClock : public TimerService {
 public:
  std::unique_ptr<Timer> CreateTimer(int interval_ms, bool enabled,
                                     std::function<void()> on_timer) override;

  void Advance(std::int64_t ms);
  std::int64_t Now() const { return now_; }
  // Handler runs so far, for tests of what wakes the process.
  std::int64_t Wakeups() const { return wakeups_; }

 private:
  struct Entry {
    int interval = 0;
    bool enabled = false;
    std::int64_t due = 0;
    std::function<void()> on_timer;
    bool alive = true;
  };
  class SimTimer;

  std::vector<std::shared_ptr<Entry>> entries_;
  std::int64_t now_ = 0;
  std::int64_t wakeups_ = 0;
  bool in_handler_ = false;
};

}  // namespace tavimora::sim
