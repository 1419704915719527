#pragma once

#include "platform/timer.h"

namespace tavimora::qt {

// Timers of the Qt event loop. Their handlers never overlap: a tick that comes while another
// handler runs (inside the nested loop of a message box, say) is skipped.
class QtTimerService : public TimerService {
 public:
  std::unique_ptr<Timer> CreateTimer(int interval_ms, bool enabled,
                                     std::function<void()> on_timer) override;

 private:
  bool handler_running_ = false;
};

}  // namespace tavimora::qt
