#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/sim/sim_clock.h"
#include "platform/wall_clock.h"

namespace tavimora::sim {

// A calendar clock that runs with the virtual clock from a moment the test chooses, in a zone
// of one fixed offset, and jumps when the test says: set, moved to another zone, or asleep
// (time passes and no timer runs).
class SimWallClock : public WallClock {
 public:
  explicit SimWallClock(SimClock& clock) : clock_(clock) {}

  std::int64_t Now() override { return start + clock_.Now() / 1000 + jumped_; }

  LocalTime ToLocal(std::int64_t utc_seconds) override {
    using namespace std::chrono;
    const std::int64_t local = utc_seconds + utc_offset;
    const auto days = floor<std::chrono::days>(sys_seconds{seconds{local}});
    const year_month_day date{days};
    const hh_mm_ss time{sys_seconds{seconds{local}} - days};
    return {static_cast<int>(date.year()),
            static_cast<int>(unsigned{date.month()}),
            static_cast<int>(unsigned{date.day()}),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            utc_offset};
  }

  SystemZone Zone() override { return zone; }

  std::unique_ptr<ChangeNotices> NotifyTimeJumps(std::function<void()> on_jump) override {
    return jumps_.Add(std::move(on_jump));
  }

  // The clock is set `seconds` forward (or back), and the system tells.
  void Jump(std::int64_t seconds) {
    jumped_ += seconds;
    jumps_.Notify();
  }
  // The machine sleeps for `seconds`: no timer runs meanwhile, and waking is told.
  void Sleep(std::int64_t seconds) { Jump(seconds); }
  // The system moves to another zone, and tells.
  void ChangeZone(int offset_seconds, std::string name) {
    utc_offset = offset_seconds;
    zone.name = std::move(name);
    jumps_.Notify();
  }
  bool Listened() const { return jumps_.Listened(); }

  std::int64_t start = 0;  // the calendar moment at virtual time 0
  int utc_offset = 0;
  SystemZone zone;

 private:
  SimClock& clock_;
  std::int64_t jumped_ = 0;
  NoticeList jumps_;
};

}  // namespace tavimora::sim
