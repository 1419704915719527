#pragma once

#include <memory>

#include "platform/linux/read_watch.h"
#include "platform/wall_clock.h"

namespace tavimora::linux_platform {

// The calendar clock through the C library: the zone from $TZ, else /etc/localtime, with the
// rules of the time zone database; its place from the database's zone1970.tab. A clock set by
// anybody is told through a timerfd that the kernel cancels when the clock is set.
class TzWallClock : public WallClock {
 public:
  // `watch_readable` serves the clock-set wait; without one no jump is told.
  explicit TzWallClock(WatchReadable watch_readable = {});
  ~TzWallClock() override;

  std::int64_t Now() override;
  LocalTime ToLocal(std::int64_t utc_seconds) override;
  SystemZone Zone() override;
  std::unique_ptr<ChangeNotices> NotifyTimeJumps(std::function<void()> on_jump) override;

 private:
  void ArmClockSetWatch();
  void ClockWasSet();

  WatchReadable watch_readable_;
  NoticeList jumps_;
  int timer_fd_ = -1;
  std::unique_ptr<ReadWatch> watch_;
};

// The zone's name from $TZ (a name, or ":name"), else from where the /etc/localtime link
// points under a zoneinfo folder; "" when neither says.
std::string SystemZoneName(const char* tz_variable, const std::string& localtime_link_target);

}  // namespace tavimora::linux_platform
