#pragma once

#include <optional>
#include <string>

#include "platform/wall_clock.h"
#include "sun/solar_events.h"

namespace tavimora::sun {

// Decimal degrees written as text ("39.9", "-74.006", "+39.9"), within ±limit; nothing for
// anything else: more than one sign, a number with trailing words, a missing value or one
// beyond the limit.
std::optional<double> ParseDegrees(const std::string& text, double limit);

// Where the time zone database's zone1970.tab puts a zone: its principal city, from the
// ISO 6709 coordinates (±DDMM±DDDMM or ±DDMMSS±DDDMMSS) of the zone's line.
std::optional<Place> ZoneTablePlace(const std::string& table, const std::string& zone);

// The zone that `zone` names through a link line ("L TARGET NAME"), "" when none.
std::string LinkedZone(const std::string& links, const std::string& zone);

// Where the user is, without asking and without the network: the system's own coordinates
// (Windows: its zone's, else its region's), else those of its zone in the database's table.
std::optional<Place> SystemPlace(const SystemZone& zone);

}  // namespace tavimora::sun
