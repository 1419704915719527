/*
 * Measures how many low bits a display drops and compares ramps at that precision. A probe is set
 * and read back, and LostBits takes the bit width of the largest difference. ShowsAtPrecision
 * accepts differences below 2^lost_bits, and NudgedRamp moves one value by that step.
 */
#include "filter/ramp_precision.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace tavimora {
namespace {

template <typename Each>
void ForEachPair(const GammaRamp& a, const GammaRamp& b, Each each) {
  const auto channels_a = {&a.red, &a.green, &a.blue};
  const auto channels_b = {&b.red, &b.green, &b.blue};
  auto channel_b = channels_b.begin();
  for (const auto* channel_a : channels_a) {
    // The channels are paired red with red, green with green and blue with blue.
    for (std::size_t j = 0; j < channel_a->size(); ++j) each((*channel_a)[j], (**channel_b)[j]);
    ++channel_b;
  }
}

unsigned LargestDifference(const GammaRamp& a, const GammaRamp& b) {
  unsigned largest = 0;
  ForEachPair(a, b, [&largest](std::uint16_t x, std::uint16_t y) {
    largest = std::max(largest, static_cast<unsigned>(std::abs(int{x} - int{y})));
  });
  return largest;
}

}  // namespace

GammaRamp PrecisionProbe(const GammaRamp& around) {
  GammaRamp probe = around;
  for (auto* channel : {&probe.red, &probe.green, &probe.blue}) {
    for (std::uint16_t& value : *channel) {
      const unsigned high = value >> 8;
      // 0x12AB becomes 0x1292. A display keeping only the high byte reads 0x1200, a difference of
      // 146 whose width is 8.
      value = static_cast<std::uint16_t>(high << 8 | (high ^ 0x80));
    }
  }
  return probe;
}

int LostBits(const GammaRamp& sent, const GammaRamp& shown) {
  return std::min(kMaxLostBits, static_cast<int>(std::bit_width(LargestDifference(sent, shown))));
}

bool ShowsAtPrecision(const GammaRamp& shown, const GammaRamp& sent, int lost_bits) {
  // The common answer, at a display that keeps every bit: one comparison of the whole block.
  if (shown == sent) return true;
  // With 2 lost bits, differences up to 3 pass.
  return LargestDifference(shown, sent) < (1u << lost_bits);
}

GammaRamp NudgedRamp(const GammaRamp& ramp, int lost_bits) {
  GammaRamp nudged = ramp;
  const int step = 1 << lost_bits;
  std::uint16_t& brightest_blue = nudged.blue.back();
  // Towards the identity's 65535, unless it is there already.
  brightest_blue = static_cast<std::uint16_t>(
      brightest_blue <= 65535 - step ? brightest_blue + step : brightest_blue - step);
  return nudged;
}

}  // namespace tavimora
