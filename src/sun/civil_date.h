#pragma once

#include <cstdint>

namespace tavimora::sun {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(CivilDate date);
CivilDate CivilFromDays(std::int64_t days);

}  // namespace tavimora::sun
