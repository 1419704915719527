#pragma once

#include <cstdint>

namespace tavimora {

// The dial turns from -135 to 135 degrees; the level runs from 0 to 100 percent. The two
// conversions are not inverse to each other above 50: 51 gives dial 2, which reads as 50.

// floor((dial + 135) x 100 / 270), which for whole dial values is floor((dial + 135) x 10 / 27).
std::int32_t DialToLevel(std::int32_t dial);

// trunc(level x 2.7 - 135), which for whole levels is trunc((27 x level - 1350) / 10).
std::int32_t LevelToDial(std::int32_t level);

}  // namespace tavimora
