#include "filter/level_conversions.h"

namespace tavimora {

std::int32_t DialToLevel(std::int32_t dial) {
  const std::int64_t numerator = (static_cast<std::int64_t>(dial) + 135) * 10;
  std::int64_t quotient = numerator / 27;
  if (numerator % 27 != 0 && numerator < 0) --quotient;  // floor, not truncation
  return static_cast<std::int32_t>(quotient);
}

std::int32_t LevelToDial(std::int32_t level) {
  return static_cast<std::int32_t>((27 * static_cast<std::int64_t>(level) - 1350) / 10);
}

}  // namespace tavimora
