#include "platform/linux/gamma_resampling.h"

#include <algorithm>
#include <cmath>

namespace tavimora::linux_platform {
namespace {

// round(index * to_last / from_last) in whole numbers, halves rounding up.
std::size_t NearestIndex(std::size_t index, std::size_t from_last, std::size_t to_last) {
  if (from_last == 0) return 0;
  return (2 * index * to_last + from_last) / (2 * from_last);
}

}  // namespace

void CurveToRamp(std::span<const std::uint16_t> curve, std::array<std::uint16_t, 256>& ramp) {
  if (curve.empty()) return;
  if (curve.size() == ramp.size()) {  // the common length: every index is its own
    std::copy(curve.begin(), curve.end(), ramp.begin());
    return;
  }
  for (std::size_t j = 0; j < ramp.size(); ++j) {
    ramp[j] = curve[NearestIndex(j, ramp.size() - 1, curve.size() - 1)];
  }
}

void RampToCurve(const std::array<std::uint16_t, 256>& ramp, std::span<std::uint16_t> curve) {
  for (std::size_t k = 0; k < curve.size(); ++k) {
    curve[k] = ramp[NearestIndex(k, curve.size() - 1, ramp.size() - 1)];
  }
}

void RampAlongCurve(const std::array<std::uint16_t, 256>& ramp, std::span<const std::uint16_t> own,
                    std::span<std::uint16_t> curve) {
  std::array<std::uint16_t, 256> own_ramp{};
  CurveToRamp(own, own_ramp);
  // The scale of ramp entry j: ramp over own ramp there, or where the own ramp is 0 (as at
  // its start), at the next entry that is not.
  std::array<double, 256> scale{};
  double next_scale = 1.0;
  for (std::size_t j = ramp.size(); j-- > 0;) {
    if (own_ramp[j] != 0) next_scale = static_cast<double>(ramp[j]) / own_ramp[j];
    scale[j] = next_scale;
  }
  for (std::size_t k = 0; k < curve.size() && k < own.size(); ++k) {
    const std::size_t j = NearestIndex(k, curve.size() - 1, ramp.size() - 1);
    const double moved = std::round((static_cast<double>(own[k]) - own_ramp[j]) * scale[j]);
    curve[k] = static_cast<std::uint16_t>(std::clamp(ramp[j] + moved, 0.0, 65535.0));
  }
}

}  // namespace tavimora::linux_platform
