#pragma once

#include <cstdint>
#include <optional>

namespace tavimora::sun {

// A place on the earth in decimal degrees: north and east positive.
struct Place {
  double latitude = 0;   // -90 to 90
  double longitude = 0;  // -180 to 180
};

// Seconds since 1970-01-01 00:00 UTC, as the system clock counts them.
using UtcSeconds = std::int64_t;

// The sunrise and sunset of one day at a place: the moments the sun's centre crosses 0.833°
// below the horizon (its radius and the air's refraction at the horizon). A day without one of
// them lacks it; a day without both is polar day or polar night, told by `SunUp`.
struct SolarDay {
  std::optional<UtcSeconds> sunrise;
  std::optional<UtcSeconds> sunset;
};

// The events around the place's solar noon of the UTC calendar day `utc_day` (days since
// 1970-01-01): from the sun's lowest point before it to the lowest point after, so that the
// days follow one another without gap or overlap. The sun's position follows the equations of
// the NOAA solar calculator (after Meeus), taken at each moment looked at, which keeps the
// events within a minute also at high latitudes and finds them at the poles too.
SolarDay SunriseSunset(std::int64_t utc_day, Place place);

// Whether the sun's centre stands above its height at rise and set at a moment.
bool SunUp(UtcSeconds when, Place place);

// The sun's declination (degrees) and the equation of time (minutes) at a moment.
struct SunPosition {
  double declination = 0;
  double equation_of_time = 0;
};
SunPosition SunPositionAt(UtcSeconds when);

}  // namespace tavimora::sun
