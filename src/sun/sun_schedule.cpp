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

// The share moves towards 1 by night and towards 0 by day, a whole fade's way in kFadeSeconds.
double Moved(double share, bool night, UtcSeconds seconds) {
  const double way = static_cast<double>(seconds) / kFadeSeconds;
  return night ? std::min(1.0, share + way) : std::max(0.0, share - way);
}

// The share at an event. A night or day shorter than a fade turns the share back where it
// stands, so it is followed from the last night or day long enough for a whole fade; before
// the first event looked at, the sun had been on its other side for a day or more.
double ShareAtEvent(const std::vector<Event>& events, std::size_t index) {
  std::size_t settled = index;
  while (settled > 0 && events[settled].when - events[settled - 1].when < kFadeSeconds) {
    --settled;
  }
  double share = events[settled].sunset ? 0 : 1;
  for (std::size_t i = settled; i < index; ++i) {
    share = Moved(share, events[i].sunset, events[i + 1].when - events[i].when);
  }
  return share;
}

// When a fade that began at an event with the share `from` reaches its end.
UtcSeconds FadeEnd(const Event& start, double from) {
  const double way_left = start.sunset ? 1 - from : from;
  return start.when + static_cast<UtcSeconds>(std::ceil(way_left * kFadeSeconds));
}

// A fade that began at an event with the share `from`: where it stands at `now` and when its
// next step comes.
void Fade(SunSchedule& schedule, const Event& start, double from, UtcSeconds now) {
  schedule.phase = start.sunset ? SunPhase::kFadingIn : SunPhase::kFadingOut;
  schedule.share = Moved(from, start.sunset, now - start.when);
  schedule.fade_from = from;
  const UtcSeconds done = now - start.when;
  const UtcSeconds next_step = start.when + (done / kFadeStepSeconds + 1) * kFadeStepSeconds;
  schedule.next_change = std::min({next_step, FadeEnd(start, from), schedule.next_event});
}

}  // namespace

SunSchedule ScheduleAt(UtcSeconds now, Place place) {
  const std::vector<Event> events = EventsAround(now, place);
  std::optional<std::size_t> last;
  std::optional<Event> next;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].when <= now) {
      last = i;
    } else if (!next) {
      next = events[i];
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
  bool night = !SunUp(now, place);
  if (last) {
    const Event& event = events[*last];
    night = event.sunset;
    const double from = ShareAtEvent(events, *last);
    if (now < FadeEnd(event, from)) {
      Fade(schedule, event, from, now);
      return schedule;
    }
  } else if (next) {
    night = !next->sunset;  // the sun rises next: it is night now
  }
  schedule.phase = night ? SunPhase::kNight : SunPhase::kDay;
  schedule.share = night ? 1 : 0;
  return schedule;
}

double LevelInFade(const FadeStart& start, int user_level, double share) {
  const double end_share = start.in ? 1 : 0;
  const double end_level = start.in ? user_level : 0;
  if (start.share == end_share) return end_level;
  const double way = std::clamp((share - start.share) / (end_share - start.share), 0.0, 1.0);
  return start.level + (end_level - start.level) * way;
}

int RoundedLevel(double level) {
  return static_cast<int>(std::lround(std::clamp(level, 0.0, 100.0)));
}

}  // namespace tavimora::sun
