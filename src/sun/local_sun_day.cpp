#include "sun/local_sun_day.h"

namespace tavimora::sun {
namespace {

CivilDate DateOf(const LocalTime& local) {
  return {local.year, local.month, local.day};
}

// Noon of the local date, or none when the zone skipped the date (as Samoa did in 2011).
std::optional<UtcSeconds> NoonOn(CivilDate date, const ToLocalTime& to_local) {
  const UtcSeconds utc_noon = DaysFromCivil(date) * 86400 + 43200;
  const UtcSeconds noon = utc_noon - to_local(utc_noon).utc_offset;
  if (DateOf(to_local(noon)) != date) return std::nullopt;
  return noon;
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
  // Without a rise or set on the date the sun stays on one side all of it, even where the
  // UTC day around the place's noon holds one that falls on the next date.
  if (!result.sunrise && !result.sunset) {
    if (const auto noon = NoonOn(date, to_local)) {
      result.polar_day = SunUp(*noon, place);
      result.polar_night = !result.polar_day;
    }
  }
  return result;
}

}  // namespace tavimora::sun
