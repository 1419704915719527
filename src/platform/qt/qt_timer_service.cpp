#include "platform/qt/qt_timer_service.h"

#include <QTimer>

namespace tavimora::qt {

namespace {

// The slides and the fade step every 10 or 20 ms and need those intervals kept; the slow
// watchers may be bundled with other wake-ups.
constexpr int kLongestPreciseIntervalMs = 20;

class QtTimer : public Timer {
 public:
  QtTimer(int interval_ms, std::function<void()> on_timer, bool& handler_running)
      : on_timer_(std::move(on_timer)), handler_running_(handler_running) {
    timer_.setInterval(interval_ms);
    timer_.setTimerType(interval_ms <= kLongestPreciseIntervalMs ? Qt::PreciseTimer
                                                                 : Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }

  void SetEnabled(bool enabled) override {
    if (enabled == timer_.isActive()) return;  // enabling a running timer keeps its count
    if (enabled) {
      timer_.start();
    } else {
      timer_.stop();
    }
  }
  bool Enabled() const override { return timer_.isActive(); }
  int Interval() const override { return timer_.interval(); }

 private:
  void Tick() {
    if (handler_running_) return;
    handler_running_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{handler_running_};
    on_timer_();
  }

  QTimer timer_;
  std::function<void()> on_timer_;
  bool& handler_running_;
};

}  // namespace

std::unique_ptr<Timer> QtTimerService::CreateTimer(int interval_ms, bool enabled,
                                                   std::function<void()> on_timer) {
  auto timer = std::make_unique<QtTimer>(interval_ms, std::move(on_timer), handler_running_);
  timer->SetEnabled(enabled);
  return timer;
}

}  // namespace tavimora::qt
