#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tavimora::linux_platform {

// Display hardware keeps gamma curves of its own length (256, 1024, 4096 entries) while the
// program's ramp has 256 per channel. Both directions pick the nearest entry, so that a ramp
// set and read back at any length of at least 256 comes back exactly.

// Entry j of `ramp` takes curve entry round(j * (N - 1) / 255).
void CurveToRamp(std::span<const std::uint16_t> curve, std::array<std::uint16_t, 256>& ramp);

// Curve entry k takes ramp entry round(k * 255 / (N - 1)).
void RampToCurve(const std::array<std::uint16_t, 256>& ramp, std::span<std::uint16_t> curve);

// The curve that shows `ramp` on a display whose own curve is `own` (of the same length as
// `curve`): curve entry k is ramp[j], for the ramp entry j nearest k, plus own entry k's
// distance from own_ramp[j] scaled as the ramp scales the own ramp (own_ramp being `own` read
// as a ramp). The display's own ramp gives its own curve back exactly, a filter's ramp keeps
// the curve's shape between the ramp's entries rather than a staircase, and every curve reads
// back as `ramp`.
void RampAlongCurve(const std::array<std::uint16_t, 256>& ramp, std::span<const std::uint16_t> own,
                    std::span<std::uint16_t> curve);

}  // namespace tavimora::linux_platform
