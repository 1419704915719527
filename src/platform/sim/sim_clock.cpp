/*
 * Runs timers in virtual time. Each SimTimer handle shares one Entry with the clock, so enabling,
 * disabling or destroying a handle only changes flags that Advance reads later. Advance keeps
 * taking the earliest due enabled entry up to the target, moves the clock to that moment and runs
 * its handler.
 */
#include "platform/sim/sim_clock.h"

#include <algorithm>
#include <cassert>

namespace tavimora::sim {

class SimClock::SimTimer : public Timer {
 public:
  SimTimer(SimClock& clock, std::shared_ptr<Entry> entry)
      : clock_(clock), entry_(std::move(entry)) {}
  ~SimTimer() override { entry_->alive = false; }

  void SetEnabled(bool enabled) override {
    if (enabled == entry_->enabled) return;
    entry_->enabled = enabled;
    // Due counts from the current virtual time, so a 100 ms timer enabled at 250 first fires at
    // 350.
    if (enabled) entry_->due = clock_.now_ + entry_->interval;
  }
  bool Enabled() const override { return entry_->enabled; }
  int Interval() const override { return entry_->interval; }

 private:
  SimClock& clock_;
  std::shared_ptr<Entry> entry_;
};

std::unique_ptr<Timer> SimClock::CreateTimer(int interval_ms, bool enabled,
                                             std::function<void()> on_timer) {
  auto entry = std::make_shared<Entry>();
  entry->interval = interval_ms;
  entry->on_timer = std::move(on_timer);
  entries_.push_back(entry);
  auto timer = std::make_unique<SimTimer>(*this, entry);
  timer->SetEnabled(enabled);
  return timer;
}

void SimClock::Advance(std::int64_t ms) {
  assert(!in_handler_ && "handlers never run inside one another");
  const std::int64_t target = now_ + ms;
  for (;;) {
    // Drops handles destroyed since the last pick, including any destroyed by the handler just
    // run.
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
    std::shared_ptr<Entry> next;
    for (const auto& entry : entries_) {
      // The strict < keeps the earliest-created of equal due times, since entries stay in creation
      // order.
      if (entry->enabled && entry->due <= target && (!next || entry->due < next->due)) {
        next = entry;
      }
    }
    if (!next) break;
    now_ = next->due;
    next->due += next->interval;
    ++wakeups_;
    in_handler_ = true;
    auto handler = next->on_timer;  // the handler may destroy its own timer
    handler();
    in_handler_ = false;
  }
  now_ = target;
}

}  // namespace tavimora::sim
