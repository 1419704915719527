/*
 * Tests the Windows wall clock from four sides: the table from Windows time zone key names to IANA
 * zones and their coordinates, which window messages count as time jumps, agreement of Now and
 * ToLocal with the C library, and delivery of a broadcast WM_TIMECHANGE to a subscriber. The last
 * test works only while messages are pumped, since the notice arrives through the message queue.
 */
#include "platform/win32/win32_wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

TEST(Win32WallClockTest, TheZoneTableTakesKeyNamesToZonesAndTheirPlaces) {
  struct Case {
    const wchar_t* key;
    const char* zone;
    double latitude, longitude;
  };
  // CLDR's main zone of each key, and where the time zone database puts it.
  const Case cases[] = {
      {L"China Standard Time", "Asia/Shanghai", 31.23, 121.47},
      {L"W. Europe Standard Time", "Europe/Berlin", 52.50, 13.37},
      {L"Eastern Standard Time", "America/New_York", 40.71, -74.01},
      {L"AUS Eastern Standard Time", "Australia/Sydney", -33.87, 151.22},
      {L"Samoa Standard Time", "Pacific/Apia", -13.83, -171.73},
  };
  for (const Case& c : cases) {
    const WindowsZonePlace* place = FindWindowsZone(c.key);
    // ASSERT stops the case before a null place is dereferenced; the zone name is streamed so a
    // failure names its case.
    ASSERT_NE(place, nullptr) << c.zone;
    EXPECT_STREQ(place->zone, c.zone);
    // A tolerance of 0.01 degrees matches the two decimals the cases give.
    EXPECT_NEAR(place->latitude, c.latitude, 0.01) << c.zone;
    EXPECT_NEAR(place->longitude, c.longitude, 0.01) << c.zone;
  }
  // Zones of no place: UTC and the fixed offsets.
  EXPECT_EQ(FindWindowsZone(L"UTC"), nullptr);
  // A fixed-offset zone has no place, so it maps to null like UTC.
  EXPECT_EQ(FindWindowsZone(L"Dateline Standard Time"), nullptr);
  // An empty key finds nothing rather than matching some entry.
  EXPECT_EQ(FindWindowsZone(L""), nullptr);
}

TEST(Win32WallClockTest, TimeJumpsAreTheClockTheZoneAndWaking) {
  EXPECT_TRUE(IsTimeJumpMessage(WM_TIMECHANGE, 0, 0));
  EXPECT_TRUE(IsTimeJumpMessage(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0));
  EXPECT_TRUE(IsTimeJumpMessage(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0));
  // Going into suspend is not a jump; only the two resume events are.
  EXPECT_FALSE(IsTimeJumpMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
  // For WM_SETTINGCHANGE the lparam names the changed section: "intl" counts, other sections do
  // not, and a null lparam is a plain false.
  EXPECT_TRUE(IsTimeJumpMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl")));
  EXPECT_FALSE(IsTimeJumpMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment")));
  EXPECT_FALSE(IsTimeJumpMessage(WM_SETTINGCHANGE, 0, 0));
  EXPECT_FALSE(IsTimeJumpMessage(WM_PAINT, 0, 0));
}

TEST(Win32WallClockTest, NowAndLocalTimeAgreeWithTheCLibrary) {
  Win32WallClock clock;
  const std::int64_t now = clock.Now();
  const std::int64_t c_now = std::time(nullptr);
  // Up to 60 seconds of difference is allowed between the two reads.
  EXPECT_LE(std::llabs(now - c_now), 60);
  const LocalTime local = clock.ToLocal(now);
  // Local time minus its offset is the same moment: compare minutes of the day.
  const std::int64_t local_minutes = local.hour * 60 + local.minute;
  // Adding the offset gives local seconds since the epoch; modulo 86400 and divided by 60 it is
  // the minute of the local day. For example, 23:00 UTC with an offset of 3600 gives (82800 +
  // 3600) % 86400 = 0, which is local 00:00.
  const std::int64_t utc_minutes = ((now + local.utc_offset) % 86400) / 60;
  EXPECT_EQ(local_minutes, utc_minutes);
}

TEST(Win32WallClockTest, ABroadcastClockChangeIsTold) {
  Win32WallClock clock;
  int told = 0;
  // The subscription is kept alive until the test ends so that the callback stays registered.
  const auto subscription = clock.NotifyTimeJumps([&] { ++told; });
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG with 2000 ms keeps a hung top-level window from stalling the broadcast.
  SendMessageTimeoutW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  // PumpMessagesUntil returns false if the counter never rises.
  EXPECT_TRUE(testing_support::PumpMessagesUntil([&] { return told > 0; }));
}

}  // namespace
}  // namespace tavimora::win32
