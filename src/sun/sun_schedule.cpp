#include "sun/sun_schedule.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tavimora::sun {
namespace {

constexpr UtcSeconds kDay = 86400;
// How far the events are looked for on either side of now. Beyond, a place is in its polar
// day or night; it is looked at again once a day.
constexpr std::int64_t kDaysAround = 2;

struct Event {
  UtcSeconds when;
  bool sunset;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::vector<Event> EventsAround(UtcSeconds now, Place place) {
  std::vector<Event> events;
  const std::int64_t today = FloorDiv(now, kDay);
  for (std::int64_t day = today - kDaysAround; day <= today + kDaysAround; ++day) {
    const SolarDay solar = SunriseSunset(day, place);
    if (solar.sunrise) events.push_back({*solar.sunrise, false});
    if (solar.sunset) events.push_back({*solar.sunset, true});
  }
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.when < b.when; });
  return events;
}

// A fade that began at `start`: where it stands at `now` and when its next step comes.
void Fade(SunSchedule& schedule, UtcSeconds start, UtcSeconds now, bool in) {
  const UtcSeconds done = now - start;
  const double progress = static_cast<double>(done) / kFadeSeconds;
  schedule.phase = in ? SunPhase::kFadingIn : SunPhase::kFadingOut;
  schedule.share = in ? progress : 1 - progress;
  const UtcSeconds next_step = start + (done / kFadeStepSeconds + 1) * kFadeStepSeconds;
  schedule.next_change = std::min({next_step, start + kFadeSeconds, schedule.next_event});
}

}  // namespace

SunSchedule ScheduleAt(UtcSeconds now, Place place) {
  const std::vector<Event> events = EventsAround(now, place);
  std::optional<Event> last, next;
  for (const Event& event : events) {
    if (event.when <= now) {
      last = event;
    } else if (!next) {
      next = event;
    }
  }
  SunSchedule schedule;
  if (next && next->when - now <= kDay) {
    schedule.next_event = next->when;
    schedule.next_is_sunset = next->sunset;
  } else {
    // No sunrise or sunset within a day: polar day or night, looked at again in a day.
    schedule.polar = true;
    schedule.next_event = now + kDay;
  }
  schedule.next_change = schedule.next_event;
  bool night = false;
  if (last) {
    night = last->sunset;
    if (now - last->when < kFadeSeconds) {
      Fade(schedule, last->when, now, night);
      return schedule;
    }
  } else {
    night = !SunriseSunset(FloorDiv(now, kDay), place).sun_up_at_noon;
  }
  if (!last && next) night = !next->sunset;  // the sun rises next: it is night now
  schedule.phase = night ? SunPhase::kNight : SunPhase::kDay;
  schedule.share = night ? 1 : 0;
  return schedule;
}

int FadedLevel(int level, double share) {
  return static_cast<int>(std::lround(level * std::clamp(share, 0.0, 1.0)));
}

}  // namespace tavimora::sun
