#pragma once

#include "sun/solar_events.h"

namespace tavimora::sun {

// How long the filter takes to come in after sunset and to go after sunrise, and how often a
// fade moves: a few small steps a minute, which the eye does not see.
inline constexpr UtcSeconds kFadeSeconds = 30 * 60;
inline constexpr UtcSeconds kFadeStepSeconds = 20;

enum class SunPhase { kDay, kFadingIn, kNight, kFadingOut };

// What the filter should do at one moment at one place, and when that next changes.
struct SunSchedule {
  SunPhase phase = SunPhase::kDay;
  // The share of the user's level the filter shows: 0 by day, 1 by night, between in a fade.
  double share = 0;
  // In a fade, the share at its sunset or sunrise: 0 or 1, unless the day or night before was
  // shorter than a fade and turned it back on its way.
  double fade_from = 0;
  // The next moment the schedule changes: the next step of a fade, or the next sunrise or
  // sunset (in polar day and night, a moment to look again).
  UtcSeconds next_change = 0;
  // The next sunrise or sunset, until which the user's own choice holds. None for a long
  // while (polar day or night): `polar` is set and `next_event` is where to look again.
  UtcSeconds next_event = 0;
  bool next_is_sunset = false;
  bool polar = false;
};

SunSchedule ScheduleAt(UtcSeconds now, Place place);

// Where a fade the filter follows began: the level shown then and the schedule's share. A fade
// in goes on to the user's level at share 1, a fade out to none at share 0, in step with the
// share.
struct FadeStart {
  bool in = true;
  double level = 0;
  double share = 0;
};

// The level to show at a share in that fade towards the user's level.
double LevelInFade(const FadeStart& start, int user_level, double share);

// A level as the filter shows it: whole percent, rounded.
int RoundedLevel(double level);

}  // namespace tavimora::sun
