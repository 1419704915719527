// The schedule at moments around a sunrise and sunset whose times come from PyEphem, and in
// polar day and night.
#include "sun/sun_schedule.h"

#include <gtest/gtest.h>

namespace tavimora::sun {
namespace {

constexpr Place kBeijing{39.9042, 116.4074};
// PyEphem: sunset 2026-03-20 10:25:55 UTC, sunrise 2026-03-20 22:16:56 UTC.
constexpr UtcSeconds kSunset = 1774002355;
constexpr UtcSeconds kSunrise = 1774045016;
constexpr UtcSeconds kMinute = 60;

TEST(SunSchedule, AroundSunsetAndSunrise) {
  struct Case {
    UtcSeconds now;
    SunPhase phase;
    double share;  // within 0.05
    UtcSeconds next_event;
    bool next_is_sunset;
  };
  const Case cases[] = {
      {kSunset - 6 * 60 * kMinute, SunPhase::kDay, 0, kSunset, true},
      {kSunset - 2 * kMinute, SunPhase::kDay, 0, kSunset, true},
      {kSunset + 2 * kMinute, SunPhase::kFadingIn, 2.0 / 30, kSunrise, false},
      {kSunset + 15 * kMinute, SunPhase::kFadingIn, 0.5, kSunrise, false},
      {kSunset + 29 * kMinute, SunPhase::kFadingIn, 29.0 / 30, kSunrise, false},
      {kSunset + 32 * kMinute, SunPhase::kNight, 1, kSunrise, false},
      {kSunrise - 2 * kMinute, SunPhase::kNight, 1, kSunrise, false},
      {kSunrise + 10 * kMinute, SunPhase::kFadingOut, 2.0 / 3, kSunset + 86400, true},
      {kSunrise + 40 * kMinute, SunPhase::kDay, 0, kSunset + 86400, true},
  };
  for (const Case& c : cases) {
    const SunSchedule schedule = ScheduleAt(c.now, kBeijing);
    EXPECT_EQ(schedule.phase, c.phase) << c.now;
    EXPECT_NEAR(schedule.share, c.share, 0.05) << c.now;
    // The next day's sunset comes about a minute later: a wide margin there.
    EXPECT_NEAR(schedule.next_event, c.next_event, 3 * kMinute) << c.now;
    EXPECT_EQ(schedule.next_is_sunset, c.next_is_sunset) << c.now;
    EXPECT_FALSE(schedule.polar);
    EXPECT_GT(schedule.next_change, c.now);
    EXPECT_LE(schedule.next_change, schedule.next_event);
    if (c.phase == SunPhase::kFadingIn || c.phase == SunPhase::kFadingOut) {
      EXPECT_LE(schedule.next_change - c.now, kFadeStepSeconds) << "a fade moves in small steps";
    } else {
      EXPECT_EQ(schedule.next_change, schedule.next_event) << "at rest one wait to the event";
    }
  }
}

TEST(SunSchedule, PolarDayAndNight) {
  struct Case {
    Place place;
    UtcSeconds now;
    SunPhase phase;
  };
  const Case cases[] = {
      {{69.6492, 18.9553}, 1797850800, SunPhase::kNight},  // Tromsø, 2026-12-21
      {{69.6492, 18.9553}, 1782039600, SunPhase::kDay},    // Tromsø, 2026-06-21
      {{90, 0}, 1782039600, SunPhase::kDay},               // North Pole in June
      {{-90, 0}, 1782039600, SunPhase::kNight},            // South Pole in June
      {{-90, 180}, 1797850800, SunPhase::kDay},            // South Pole in December
  };
  for (const Case& c : cases) {
    const SunSchedule schedule = ScheduleAt(c.now, c.place);
    EXPECT_EQ(schedule.phase, c.phase) << c.place.latitude << " " << c.now;
    EXPECT_TRUE(schedule.polar);
    EXPECT_EQ(schedule.next_event, c.now + 86400) << "looked at again in a day";
  }
}

TEST(SunSchedule, FadedLevelsRoundToWholePercent) {
  EXPECT_EQ(FadedLevel(40, 0), 0);
  EXPECT_EQ(FadedLevel(40, 0.5), 20);
  EXPECT_EQ(FadedLevel(40, 1), 40);
  EXPECT_EQ(FadedLevel(55, 0.51), 28);
  EXPECT_EQ(FadedLevel(40, 1.5), 40);
  EXPECT_EQ(FadedLevel(40, -0.5), 0);
}

}  // namespace
}  // namespace tavimora::sun
