#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/change_notices.h"

namespace tavimora {

// A moment as the system's time zone shows it, daylight saving included.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utc_offset = 0;  // seconds east of UTC in force at that moment
};

// What the system tells of where its user is, without asking anybody.
struct SystemZone {
  std::string name;  // the time zone database's name ("Asia/Shanghai"), "" when unknown
  // The text of the database's zone1970.tab followed by zone.tab (which keeps a line for
  // every country's zones), "" where there is none.
  std::string zone_table;
  // The database's links ("L Asia/Shanghai PRC" lines of tzdata.zi): other names of a zone.
  std::string zone_links;
  // Coordinates the system knows by itself (Windows: those of its zone, else of the user's
  // region), in decimal degrees north and east.
  std::optional<double> latitude, longitude;
};

// The calendar clock and its time zone. Unlike the timers, it jumps: the user or the network
// sets it, the zone changes, the machine sleeps.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t Now() = 0;
  // The moment in the system's zone as it is now (its rules are read anew where they changed).
  virtual LocalTime ToLocal(std::int64_t utc_seconds) = 0;
  virtual SystemZone Zone() = 0;
  // Tells when the clock was set, the zone changed or the machine woke: whatever a timer
  // that waits for a calendar moment may have missed. Nothing where the platform cannot tell.
  virtual std::unique_ptr<ChangeNotices> NotifyTimeJumps(std::function<void()> on_jump) = 0;
};

}  // namespace tavimora
