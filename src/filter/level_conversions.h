#pragma once

#include <cstdint>

namespace tavimora {

// The dial turns from -135 to 135 degrees; the level runs from 0 to 100 percent. The two
// conversions are not inverse to each other above 50: 51 gives dial 2, which reads as 50.

// floor((dial + 135) x 100 / 270), which for whole dial values is floor((dial + 135) x 10 / 27).
std::int32_t DialToLevel(std::int32_t dial);

// How far the dial turns from its left end for a level: level x 0.01 x 270 in degrees, with
// the extended constant nearest to 1/100 and the product rounded to a double.
double LevelToDegrees(std::int32_t level);

// The dial's value for a level: LevelToDegrees less 135, truncated toward zero; for whole
// levels from 0 to 100 and far beyond this is trunc((27 x level - 1350) / 10). A level so far
// out that the dial leaves the 32-bit range gives the lowest 32-bit value.
std::int32_t LevelToDial(std::int32_t level);

// The first dial position, from the left, that reads as the level (0 to 100): ceil(27 x level
// / 10) - 135. Unlike LevelToDial it reads back as the level it came from for every level.
std::int32_t DialForLevel(std::int32_t level);

}  // namespace tavimora
