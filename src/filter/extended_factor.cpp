#include "filter/extended_factor.h"

#include <bit>
#include <cassert>

namespace tavimora {

ExtendedFactor::ExtendedFactor(ExtendedFloat factor)
    : significand_(factor.significand_), is_one_(factor.exponent_ == -63) {
  assert((factor.exponent_ == -64 && factor.significand_ >> 63 != 0) ||
         (is_one_ && factor.significand_ == std::uint64_t{1} << 63));
}

bool ExtendedFactor::RoundsUpToWhole(std::uint64_t high, std::uint64_t low) {
  // Below 2^64 the product has at most 64 significant bits and stays exact.
  if (high == 0) return false;
  // Rounding drops as many bits as high has. It carries out of low when the dropped bits are
  // at least half a unit and every kept bit of low is a one; the last kept bit is then odd,
  // so a tie goes up as well.
  const std::uint64_t half_unit = std::uint64_t{1} << (std::bit_width(high) - 1);
  return low >= ~half_unit + 1;  // that is, low >= 2^64 - half_unit
}

}  // namespace tavimora
