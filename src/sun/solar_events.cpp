#include "sun/solar_events.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavimora::sun {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSecondsPerDay = 86400;
// The sun's centre below the horizon at rise and set: 16' of radius and 34' of refraction.
constexpr double kEventZenith = 90.833;

double Radians(double degrees) {
  return degrees * kPi / 180;
}
double Degrees(double radians) {
  return radians * 180 / kPi;
}

// Julian centuries since J2000.0; the clock's UTC stands in for terrestrial time, which moves
// the sun by well under a second of its motion.
double JulianCentury(UtcSeconds when) {
  const double julian_day = static_cast<double>(when) / kSecondsPerDay + 2440587.5;
  return (julian_day - 2451545.0) / 36525.0;
}

// The cosine of the hour angle at which the sun's centre reaches the event's zenith distance;
// beyond ±1 it stays above (below -1) or below (above 1) all day.
double EventHourAngleCosine(double latitude, double declination) {
  const double lat = Radians(std::clamp(latitude, -89.9999, 89.9999));
  const double dec = Radians(declination);
  return (std::cos(Radians(kEventZenith)) - std::sin(lat) * std::sin(dec)) /
         (std::cos(lat) * std::cos(dec));
}

// Minutes after the day's UTC midnight at which the sun stands on the meridian, with the
// equation of time of that moment.
double SolarNoonMinutes(double longitude, double equation_of_time) {
  return 720 - 4 * longitude - equation_of_time;
}

// One event: `side` -1 for the rise, +1 for the set. The position is taken at solar noon
// first, then again at each estimate of the event, until the estimate settles.
std::optional<UtcSeconds> Event(std::int64_t utc_day, Place place, int side) {
  const double midnight = static_cast<double>(utc_day) * kSecondsPerDay;
  double estimate = midnight + SolarNoonMinutes(place.longitude, 0) * 60;
  double cosine = 0;
  for (int round = 0; round < 5; ++round) {
    const SunPosition sun = SunPositionAt(static_cast<UtcSeconds>(std::llround(estimate)));
    cosine = EventHourAngleCosine(place.latitude, sun.declination);
    const double hour_angle = Degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
    const double minutes =
        SolarNoonMinutes(place.longitude, sun.equation_of_time) + side * 4 * hour_angle;
    const double next = midnight + minutes * 60;
    const bool settled = std::abs(next - estimate) < 1;
    estimate = next;
    if (settled) break;
  }
  if (cosine > 1 || cosine < -1) return std::nullopt;
  return static_cast<UtcSeconds>(std::llround(estimate));
}

}  // namespace

SunPosition SunPositionAt(UtcSeconds when) {
  const double t = JulianCentury(when);
  const double mean_longitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
  const double mean_anomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double m = Radians(mean_anomaly);
  const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
  const double omega = Radians(125.04 - 1934.136 * t);
  const double apparent_longitude = mean_longitude + centre - 0.00569 - 0.00478 * std::sin(omega);
  const double mean_obliquity =
      23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  const double obliquity = Radians(mean_obliquity + 0.00256 * std::cos(omega));
  const double declination =
      Degrees(std::asin(std::sin(obliquity) * std::sin(Radians(apparent_longitude))));
  const double y = std::pow(std::tan(obliquity / 2), 2);
  const double l0 = Radians(mean_longitude);
  const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m) +
                          4 * eccentricity * y * std::sin(m) * std::cos(2 * l0) -
                          0.5 * y * y * std::sin(4 * l0) -
                          1.25 * eccentricity * eccentricity * std::sin(2 * m);
  return {declination, 4 * Degrees(equation)};
}

SolarDay SunriseSunset(std::int64_t utc_day, Place place) {
  SolarDay day;
  day.sunrise = Event(utc_day, place, -1);
  day.sunset = Event(utc_day, place, +1);
  const double noon =
      static_cast<double>(utc_day) * kSecondsPerDay + SolarNoonMinutes(place.longitude, 0) * 60;
  const SunPosition sun = SunPositionAt(static_cast<UtcSeconds>(std::llround(noon)));
  day.sun_up_at_noon = EventHourAngleCosine(place.latitude, sun.declination) < 1;
  return day;
}

}  // namespace tavimora::sun
