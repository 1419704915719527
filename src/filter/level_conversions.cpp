/*
 * Converts between the dial's degrees and the filter level. LevelToDial goes through
 * ExtendedFloat, while DialToLevel and DialForLevel use integer arithmetic only.
 */
#include "filter/level_conversions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "filter/extended_float.h"

namespace tavimora {

std::int32_t DialToLevel(std::int32_t dial) {
  const std::int64_t numerator = (static_cast<std::int64_t>(dial) + 135) * 10;
  std::int64_t quotient = numerator / 27;
  // Division truncates toward zero: dial -136 gives numerator -10 and quotient 0, floored to -1.
  // Dial 0 gives 1350 / 27, that is 50.
  if (numerator % 27 != 0 && numerator < 0) --quotient;  // floor, not truncation
  return static_cast<std::int32_t>(quotient);
}

double LevelToDegrees(std::int32_t level) {
  const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(level)));
  const double degrees = (ExtendedFloat::FromInt(magnitude) * ExtendedFloat::NearestToHundredth() *
                          ExtendedFloat::FromInt(270))
                             .ToDouble();
  return level < 0 ? -degrees : degrees;
}

std::int32_t LevelToDial(std::int32_t level) {
  const double dial = std::trunc(LevelToDegrees(level) - 135);
  // Out of range, the processor's conversion gives its "integer indefinite", the lowest value.
  return std::fabs(dial) < 2147483648.0 ? static_cast<std::int32_t>(dial)
                                        : std::numeric_limits<std::int32_t>::min();
}

std::int32_t DialForLevel(std::int32_t level) {
  // For levels 0 to 100 the +9 turns integer division into a ceiling: level 51 gives 1386 / 10 =
  // 138, so dial 3, which DialToLevel reads as 51.
  return (27 * level + 9) / 10 - 135;
}

}  // namespace tavimora
