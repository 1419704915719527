// The calendar clock through the C library: the zone's name as the system gives it, and local
// times across a daylight-saving change.
#include "platform/linux/tz_wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace tavimora::linux_platform {
namespace {

TEST(SystemZoneName, FromTzElseFromTheLocaltimeLink) {
  struct Case {
    const char* tz;
    const char* link;
    const char* name;
  };
  // Each case is a TZ value (null for unset), the target of the localtime link and the expected
  // name. TZ wins over the link. A leading colon and the zoneinfo folder are stripped, and the
  // posix and right subfolders are dropped. An empty TZ falls back to a relative link. A link
  // outside zoneinfo, or no link at all, gives an empty name.
  const Case cases[] = {
      {"Asia/Shanghai", "/usr/share/zoneinfo/Europe/Berlin", "Asia/Shanghai"},
      {":Europe/Berlin", "", "Europe/Berlin"},
      {"/usr/share/zoneinfo/America/New_York", "", "America/New_York"},
      {nullptr, "/usr/share/zoneinfo/Europe/Oslo", "Europe/Oslo"},
      {"", "../usr/share/zoneinfo/Asia/Urumqi", "Asia/Urumqi"},
      {nullptr, "/usr/share/zoneinfo/posix/Asia/Tokyo", "Asia/Tokyo"},
      {nullptr, "/usr/share/zoneinfo/right/Australia/Sydney", "Australia/Sydney"},
      {nullptr, "/etc/some-file", ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    // A null TZ is printed as (no TZ), since streaming a null char pointer is undefined.
    EXPECT_EQ(SystemZoneName(c.tz, c.link), c.name) << (c.tz ? c.tz : "(no TZ)") << " " << c.link;
  }
}

class TzScope {
 public:
  explicit TzScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // tzset makes the C library reread TZ; the destructor calls it again after restoring the old
    // value.
    tzset();
  }
  ~TzScope() {
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string old_;
};

TEST(TzWallClock, LocalTimesFollowDaylightSaving) {
  TzScope zone("Europe/Berlin");
  TzWallClock clock;
  // Summer time begins on 2026-03-29 at 01:00 UTC: 02:00 CET becomes 03:00 CEST.
  const std::int64_t change = 1774746000;
  // One second before the change is 00:59:59 UTC, which at +3600 reads 01:59 CET. The change
  // itself, at +7200, reads 03:00 CEST.
  const LocalTime before = clock.ToLocal(change - 1);
  EXPECT_EQ(before.hour, 1);
  EXPECT_EQ(before.minute, 59);
  EXPECT_EQ(before.utc_offset, 3600);
  const LocalTime after = clock.ToLocal(change);
  EXPECT_EQ(after.day, 29);
  EXPECT_EQ(after.hour, 3);
  EXPECT_EQ(after.minute, 0);
  EXPECT_EQ(after.utc_offset, 7200);
  const SystemZone system = clock.Zone();
  EXPECT_EQ(system.name, "Europe/Berlin");
  EXPECT_NE(system.zone_table.find("Europe/Berlin"), std::string::npos);
}

}  // namespace
}  // namespace tavimora::linux_platform
