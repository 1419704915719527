// Prints the sunrise and sunset of calendar dates at a place, in the time zone of $TZ (else the
// system's), one line a date, for the comparison with an independent reference.
//   tavimora-sun-times LATITUDE LONGITUDE YYYY-MM-DD...
// Each line: the date, then "rise" and "set" each followed by the local date and time, "none"
// when the date holds no such event, and "polar-day" or "polar-night" when it holds neither.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/tz_wall_clock.h"
#include "sun/local_sun_day.h"

namespace {

std::string LocalText(tavimora::WallClock& clock, const std::optional<std::int64_t>& when) {
  if (!when) return "none";
  const tavimora::LocalTime local = clock.ToLocal(*when);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month,
                local.day, local.hour, local.minute, local.second);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s LATITUDE LONGITUDE YYYY-MM-DD...\n", argv[0]);
    return 2;
  }
  const tavimora::sun::Place place{std::strtod(argv[1], nullptr), std::strtod(argv[2], nullptr)};
  tavimora::linux_platform::TzWallClock clock;
  for (int i = 3; i < argc; ++i) {
    tavimora::sun::CivilDate date;
    if (std::sscanf(argv[i], "%d-%d-%d", &date.year, &date.month, &date.day) != 3) {
      std::fprintf(stderr, "not a date: %s\n", argv[i]);
      return 2;
    }
    const auto day = tavimora::sun::SunDayOnLocalDate(
        date, place, [&](std::int64_t when) { return clock.ToLocal(when); });
    if (day.polar_day || day.polar_night) {
      std::printf("%s %s\n", argv[i], day.polar_day ? "polar-day" : "polar-night");
    } else {
      std::printf("%s rise %s set %s\n", argv[i], LocalText(clock, day.sunrise).c_str(),
                  LocalText(clock, day.sunset).c_str());
    }
  }
  return 0;
}
