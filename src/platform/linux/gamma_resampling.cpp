#include "platform/linux/gamma_resampling.h"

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
  for (std::size_t j = 0; j < ramp.size(); ++j) {
    ramp[j] = curve[NearestIndex(j, ramp.size() - 1, curve.size() - 1)];
  }
}

void RampToCurve(const std::array<std::uint16_t, 256>& ramp, std::span<std::uint16_t> curve) {
  for (std::size_t k = 0; k < curve.size(); ++k) {
    curve[k] = ramp[NearestIndex(k, curve.size() - 1, ramp.size() - 1)];
  }
}

}  // namespace tavimora::linux_platform
