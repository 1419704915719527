#pragma once

#include <cstdint>

#include "filter/extended_float.h"

namespace tavimora {

// One factor between 1/2 and 1 applied to many 16-bit values, each product rounded to a 64-bit
// significand and truncated toward zero: exactly what ExtendedFloat's product followed by
// Truncated() gives, in a few integer steps. The table build applies each channel factor to
// 256 values, and the general product would cost most of the program's start.
class ExtendedFactor {
 public:
  explicit ExtendedFactor(ExtendedFloat factor);  // 1/2 <= factor <= 1

  std::uint16_t TruncatedProduct(std::uint16_t value) const {
    if (is_one_) return value;
    // The exact product significand_ x value < 2^80 is high x 2^64 + low, built from two
    // 32 x 16-bit products so that no compiler needs a 128-bit type; its integer part is high.
    const std::uint64_t upper = (significand_ >> 32) * value;
    const std::uint64_t lower = (significand_ & 0xFFFFFFFFu) * value;
    const std::uint64_t middle = upper + (lower >> 32);
    const std::uint64_t high = middle >> 32;
    const std::uint64_t low = (middle << 32) | (lower & 0xFFFFFFFFu);
    // Rounding to 64 significant bits drops at most 16 bits, so it can carry into the
    // integer part only when the fraction is within 2^-48 of the next whole number.
    if (low < kNearWholeFraction) return static_cast<std::uint16_t>(high);
    return static_cast<std::uint16_t>(high + (RoundsUpToWhole(high, low) ? 1 : 0));
  }

 private:
  static constexpr std::uint64_t kNearWholeFraction = ~std::uint64_t{0} << 16;

  // Whether high x 2^64 + low, rounded to 64 significant bits (nearest, ties to even),
  // reaches (high + 1) x 2^64.
  static bool RoundsUpToWhole(std::uint64_t high, std::uint64_t low);

  std::uint64_t significand_ = 0;  // the factor is significand_ x 2^-64 unless it is one
  bool is_one_ = false;
};

}  // namespace tavimora
