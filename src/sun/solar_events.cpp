#include "sun/solar_events.h"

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

// The sun's centre above (positive) or below (negative) its height at rise and set, as the
// cosine of its zenith distance less that of the event's.
double AboveEventHeight(UtcSeconds when, Place place) {
  const SunPosition sun = SunPositionAt(when);
  // Minutes since a UTC midnight: any one, since only the hour angle's cosine counts.
  const double utc_minutes = std::fmod(static_cast<double>(when), kSecondsPerDay) / 60;
  const double hour_angle = (utc_minutes + sun.equation_of_time + 4 * place.longitude) / 4 - 180;
  const double lat = Radians(place.latitude);
  const double dec = Radians(sun.declination);
  return std::sin(lat) * std::sin(dec) +
         std::cos(lat) * std::cos(dec) * std::cos(Radians(hour_angle)) -
         std::cos(Radians(kEventZenith));
}

// The moment the sun's centre stands on the meridian (`side` 0) or under it (`side` -1 before,
// +1 after) nearest the mean one, with the equation of time of the mean moment. A day's lowest
// point is the same moment as the previous day's, so the days' halves meet without a gap.
UtcSeconds Culmination(std::int64_t utc_day, Place place, int side) {
  const double mean = static_cast<double>(utc_day) * kSecondsPerDay +
                      (720 - 4 * place.longitude) * 60 + side * kSecondsPerDay / 2;
  const double equation =
      SunPositionAt(static_cast<UtcSeconds>(std::llround(mean))).equation_of_time;
  return static_cast<UtcSeconds>(std::llround(mean - equation * 60));
}

// Between a lowest and a highest point of the sun the height changes one way only, so a change
// of side between them is one rise or set, found by halving the interval to a second. At the
// poles the sun circles at one height; the halving then finds the one moment of the year at
// which its slow climb or fall crosses the horizon.
void EventBetween(UtcSeconds from, UtcSeconds to, Place place, SolarDay& day) {
  const bool up_first = AboveEventHeight(from, place) > 0;
  if (up_first == (AboveEventHeight(to, place) > 0)) return;
  while (to - from > 1) {
    const UtcSeconds middle = from + (to - from) / 2;
    if ((AboveEventHeight(middle, place) > 0) == up_first) {
      from = middle;
    } else {
      to = middle;
    }
  }
  (up_first ? day.sunset : day.sunrise) = to;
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
  const UtcSeconds noon = Culmination(utc_day, place, 0);
  EventBetween(Culmination(utc_day, place, -1), noon, place, day);
  EventBetween(noon, Culmination(utc_day, place, +1), place, day);
  return day;
}

bool SunUp(UtcSeconds when, Place place) {
  return AboveEventHeight(when, place) > 0;
}

}  // namespace tavimora::sun
