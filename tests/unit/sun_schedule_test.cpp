// The schedule at moments around a sunrise and sunset whose times come from PyEphem, and in
// polar day and night.
#include "sun/sun_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// At a pole the sun rises and sets once a year, when its slow climb or fall crosses the horizon,
// not at a UTC midnight before or after.
TEST(SunSchedule, AtThePolesTheSunRisesAndSetsOnceAYear) {
  struct Case {
    Place place;
    UtcSeconds event;  // PyEphem
    bool sunrise;
  };
  const Case cases[] = {
      {{90, 0}, 1773836446, true},    // 2026-03-18 12:20:46 UTC
      {{90, 0}, 1790306372, false},   // 2026-09-25 03:19:32 UTC
      {{-90, 0}, 1774199640, false},  // 2026-03-22 17:14:00 UTC
      {{-90, 0}, 1789937244, true},   // 2026-09-20 20:47:24 UTC
  };
  // A few arc seconds move the event by minutes there: the program's lies within 20 minutes.
  constexpr UtcSeconds kMargin = 20 * kMinute;
  for (const Case& c : cases) {
    const SunSchedule before = ScheduleAt(c.event - kMargin, c.place);
    EXPECT_EQ(before.phase, c.sunrise ? SunPhase::kNight : SunPhase::kDay) << c.event;
    EXPECT_FALSE(before.polar) << c.event << ": the event is less than a day away";
    EXPECT_NEAR(before.next_event, c.event, kMargin) << c.event;
    EXPECT_EQ(before.next_is_sunset, !c.sunrise) << c.event;
    const SunSchedule after = ScheduleAt(c.event + kMargin + kFadeSeconds, c.place);
    EXPECT_EQ(after.phase, c.sunrise ? SunPhase::kDay : SunPhase::kNight) << c.event;
    EXPECT_TRUE(after.polar) << c.event;
  }
}

// Tromsø's last short night of 2026 and its last short day, both shorter than a fade: the share
// turns back where it stands, at a fade's pace, and settles after a whole fade's time.
TEST(SunSchedule, ANightOrDayShorterThanAFadeTurnsTheShareBack) {
  constexpr Place kTromso{69.6492, 18.9553};
  struct Case {
    const char* what;
    // PyEphem: the short night's sunset and sunrise, or the short day's sunrise and sunset.
    UtcSeconds first_event;
    UtcSeconds second_event;
    double settled_before;
  };
  const Case cases[] = {
      {"night 2026-07-26", 1785019024, 1785020716, 0},
      {"day 2026-11-27", 1795774873, 1795776096, 1},
  };
  for (const Case& c : cases) {
    const double turn = static_cast<double>(c.second_event - c.first_event) / kFadeSeconds;
    const double turned_at = c.settled_before == 0 ? turn : 1 - turn;
    double previous = c.settled_before;
    double farthest = c.settled_before;
    for (UtcSeconds now = c.first_event - 10 * kMinute; now < c.second_event + 40 * kMinute;
         now += kFadeStepSeconds) {
      const SunSchedule schedule = ScheduleAt(now, kTromso);
      EXPECT_LE(std::abs(schedule.share - previous), 1.01 * kFadeStepSeconds / kFadeSeconds)
          << c.what << ": no jump at " << now;
      previous = schedule.share;
      farthest = c.settled_before == 0 ? std::max(farthest, schedule.share)
                                       : std::min(farthest, schedule.share);
      EXPECT_GT(schedule.next_change, now);
    }
    // The events lie within a minute of the reference's.
    EXPECT_NEAR(farthest, turned_at, 2.0 * kMinute / kFadeSeconds) << c.what;
    EXPECT_EQ(previous, c.settled_before) << c.what << ": back where it was before";
    const SunSchedule settled = ScheduleAt(c.second_event + 40 * kMinute, kTromso);
    EXPECT_EQ(settled.phase, c.settled_before == 0 ? SunPhase::kDay : SunPhase::kNight) << c.what;
  }
}

TEST(SunSchedule, FadedLevelsRoundToWholePercent) {
  // From sunset after a whole day: the share of the user's level.
  auto faded = [](int level, double share) {
    return RoundedLevel(LevelInFade({true, 0, 0}, level, share));
  };
  EXPECT_EQ(faded(40, 0), 0);
  EXPECT_EQ(faded(40, 0.5), 20);
  EXPECT_EQ(faded(40, 1), 40);
  EXPECT_EQ(faded(55, 0.51), 28);
  EXPECT_EQ(faded(40, 1.5), 40);
  EXPECT_EQ(faded(40, -0.5), 0);
}

TEST(SunSchedule, AFadeGoesOnFromTheLevelItBeganWith) {
  struct Case {
    FadeStart start;
    double share;
    int level;
  };
  const Case cases[] = {
      {{false, 40, 1}, 0.5, 20},     // from sunrise after a whole night
      {{false, 40, 0.9}, 0.45, 20},  // the saved level at sunrise after a short night
      {{false, 36, 0.9}, 0.45, 18},  // a short night's fade-in turned back
      {{true, 0, 0.32}, 0.66, 20},   // off through a short day: in from nothing at sunset
      {{true, 0, 0.32}, 1, 40},
      {{true, 12.8, 0.32}, 0.66, 26},  // a short day's fade-out turned back
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundedLevel(LevelInFade(c.start, 40, c.share)), c.level)
        << c.start.level << " at " << c.start.share << ", now " << c.share;
  }
}

}  // namespace
}  // namespace tavimora::sun
