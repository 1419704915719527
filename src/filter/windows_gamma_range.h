#pragma once

#include "platform/display_gamma.h"

namespace tavimora {

// Windows checks every ramp it is given against the identity and refuses one whose high byte
// strays more than 128 from its index in any channel, unless an administrator has widened the
// range (GdiIcmGammaRange = 256). A deviation of exactly 128 still passes: the blue channel of
// level 100 from the identity ramp sits there at index 255 (32767, high byte 127).
// From Windows 10 1909 on a refused ramp is not applied but the call reports success, so only
// this rule tells a refusal caused by the range from one of the driver's own.
inline constexpr int kWindowsGammaRangeLimit = 128;

bool WithinWindowsGammaRange(const GammaRamp& ramp);

}  // namespace tavimora
