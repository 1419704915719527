#include "sun/local_sun_day.h"

namespace tavimora::sun {
namespace {

CivilDate DateOf(const LocalTime& local) {
  return {local.year, local.month, local.day};
}

}  // namespace

LocalSunDay SunDayOnLocalDate(CivilDate date, Place place, const ToLocalTime& to_local) {
  LocalSunDay result;
  const std::int64_t day = DaysFromCivil(date);
  // A zone is at most 14 hours from UTC and a place's solar noon at most 12: the events of the
  // local date lie among those of the UTC days around it.
  auto keep = [&](const std::optional<UtcSeconds>& event, std::optional<UtcSeconds>& into) {
    if (event && !into && DateOf(to_local(*event)) == date) into = event;
  };
  for (std::int64_t utc_day = day - 1; utc_day <= day + 1; ++utc_day) {
    const SolarDay solar = SunriseSunset(utc_day, place);
    keep(solar.sunrise, result.sunrise);
    keep(solar.sunset, result.sunset);
  }
  if (!result.sunrise && !result.sunset) {
    const SolarDay solar = SunriseSunset(day, place);
    if (!solar.sunrise && !solar.sunset) {
      result.polar_day = solar.sun_up_at_noon;
      result.polar_night = !solar.sun_up_at_noon;
    }
  }
  return result;
}

}  // namespace tavimora::sun
