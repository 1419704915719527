#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/timer.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {

class Win32Timer;

// Timers of the user-interface thread: SetTimer on a window of their own, whose ticks the
// thread's message loop delivers. Make it, its timers and the loop on that one thread. As with
// the timers of the Linux front end, handlers never overlap: a tick that comes while another
// handler runs (inside the nested loop of a message box, say) is skipped.
class Win32TimerService : public TimerService {
 public:
  Win32TimerService();
  ~Win32TimerService() override;
  Win32TimerService(const Win32TimerService&) = delete;
  Win32TimerService& operator=(const Win32TimerService&) = delete;

  std::unique_ptr<Timer> CreateTimer(int interval_ms, bool enabled,
                                     std::function<void()> on_timer) override;

 private:
  friend class Win32Timer;

  void Tick(UINT_PTR id);

  MessageWindow window_;
  // Each live timer under its identifier; a tick already queued for a timer that has gone
  // finds nothing here.
  std::map<UINT_PTR, Win32Timer*> timers_;
  UINT_PTR next_id_ = 1;
  bool handler_running_ = false;
};

}  // namespace tavimora::win32
