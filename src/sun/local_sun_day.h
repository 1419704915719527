#pragma once

#include <functional>
#include <optional>

#include "platform/wall_clock.h"
#include "sun/civil_date.h"
#include "sun/solar_events.h"

namespace tavimora::sun {

// A moment as the system's zone shows it.
using ToLocalTime = std::function<LocalTime(UtcSeconds)>;

// The sunrise and sunset that fall on one calendar date of the system's zone. Near the date
// line or in a zone far from its sun a date may hold none of one kind; polar day and night
// are told apart from such a date.
struct LocalSunDay {
  std::optional<UtcSeconds> sunrise;
  std::optional<UtcSeconds> sunset;
  bool polar_day = false;
  bool polar_night = false;
};

LocalSunDay SunDayOnLocalDate(CivilDate date, Place place, const ToLocalTime& to_local);

}  // namespace tavimora::sun
