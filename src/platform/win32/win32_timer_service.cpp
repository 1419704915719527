/*
 * Gives the interface thread timers that are backed by SetTimer on one message-only window.
 * CreateTimer assigns an id, records the timer in `timers_` and enables it if asked. WM_TIMER
 * reaches Tick, which looks the id up and runs that timer's handler, unless a handler is already
 * running. A Win32Timer removes itself from the map when destroyed, so ticks still queued for it
 * are dropped.
 */
#include "platform/win32/win32_timer_service.h"

#include <utility>

namespace tavimora::win32 {

class Win32Timer : public Timer {
 public:
  Win32Timer(Win32TimerService& service, UINT_PTR id, int interval_ms,
             std::function<void()> on_timer)
      : service_(service), id_(id), interval_ms_(interval_ms), on_timer_(std::move(on_timer)) {}

  // Kills the timer first and then leaves the map, so a tick still in the queue finds no entry in
  // Tick.
  ~Win32Timer() override {
    SetEnabled(false);
    service_.timers_.erase(id_);
  }

  void SetEnabled(bool enabled) override {
    // Setting the same state twice does nothing, so enabling a running timer does not restart its
    // interval.
    if (enabled == enabled_) return;  // enabling a running timer keeps its count
    const HWND window = service_.window_.Handle();
    if (enabled) {
      // A timer the system refuses stays off, as the program would see it.
      enabled_ = SetTimer(window, id_, static_cast<UINT>(interval_ms_), nullptr) != 0;
    } else {
      KillTimer(window, id_);
      enabled_ = false;
    }
  }
  bool Enabled() const override { return enabled_; }
  int Interval() const override { return interval_ms_; }

  void Run() {
    // KillTimer leaves a tick that is already queued where it is.
    if (enabled_) on_timer_();
  }

 private:
  Win32TimerService& service_;
  UINT_PTR id_;
  int interval_ms_;
  std::function<void()> on_timer_;
  bool enabled_ = false;
};

Win32TimerService::Win32TimerService()
    : window_(MessageWindow::Kind::kMessageOnly,
              [this](UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
                if (message != WM_TIMER) return false;
                Tick(wparam);
                result = 0;
                return true;
              }) {}

Win32TimerService::~Win32TimerService() = default;

// The timer is put in the map before it is enabled, so even its first tick finds an entry.
std::unique_ptr<Timer> Win32TimerService::CreateTimer(int interval_ms, bool enabled,
                                                      std::function<void()> on_timer) {
  const UINT_PTR id = next_id_++;
  auto timer = std::make_unique<Win32Timer>(*this, id, interval_ms, std::move(on_timer));
  timers_.emplace(id, timer.get());
  timer->SetEnabled(enabled);
  return timer;
}

void Win32TimerService::Tick(UINT_PTR id) {
  const auto found = timers_.find(id);
  if (found == timers_.end() || handler_running_) return;
  handler_running_ = true;
  // Clears the flag however Run ends, including by an exception. Without this, every later tick
  // would be skipped for good.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{handler_running_};
  found->second->Run();
}

}  // namespace tavimora::win32
