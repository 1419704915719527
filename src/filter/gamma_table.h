#pragma once

#include <array>

#include "platform/display_gamma.h"

namespace tavimora {

constexpr int kMinFilterLevel = 0;
constexpr int kMaxFilterLevel = 100;

// Entry 0: the ramp captured from the display; entry 1 + k: the ramp of filter level k.
using GammaTable = std::array<GammaRamp, 102>;

// The ramp of filter level `level` (0 to 100) computed from `captured`: at full strength red is
// scaled to 90 %, green to 75 % and blue to 50 %, linearly in between.
GammaRamp FilterRamp(const GammaRamp& captured, int level);

// Fills entries 1 to 101 from entry 0.
void FillLevelRamps(GammaTable& table);

bool IsAllZero(const GammaRamp& ramp);

// Clamps a level that has no entry of its own to the nearest end of the table.
int ClampFilterLevel(int level);

}  // namespace tavimora
