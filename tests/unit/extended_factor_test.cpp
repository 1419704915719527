#include "filter/extended_factor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filter/extended_float.h"

namespace tavimora {
namespace {

// The general arithmetic the shortcut must reproduce: the product rounded to a 64-bit
// significand, then truncated.
std::int64_t GeneralTruncatedProduct(ExtendedFloat factor, std::uint16_t value) {
  return (factor * ExtendedFloat::FromInt(value)).Truncated();
}

void ExpectAgreesOnEveryValue(ExtendedFloat factor, const char* what) {
  const ExtendedFactor fast(factor);
  for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
    const auto value = static_cast<std::uint16_t>(v);
    ASSERT_EQ(fast.TruncatedProduct(value), GeneralTruncatedProduct(factor, value))
        << what << ", value " << v;
  }
}

// Factors at the ends of the range and with significands whose products land a hair below or
// exactly halfway below a whole number, where only the rounding decides the integer part.
TEST(ExtendedFactor, AgreesWithTheGeneralProductAtTheEdges) {
  const struct {
    std::uint64_t significand;  // the factor is significand x 2^-64
    const char* what;
  } cases[] = {
      {std::uint64_t{1} << 63, "one half"},
      {~std::uint64_t{0}, "largest below one"},
      {~std::uint64_t{0} - 1, "two units below one"},
      {~std::uint64_t{0} << 15, "2^-49 below one"},
      {(~std::uint64_t{0} << 16) | 0x8000, "ties at the widest values"},
      {0xC71C71C71C71C71Cu, "7/9 rounded down: 9 gives a tie just below 7"},
      {0xE666666666666666u, "0.9 rounded down"},
      {0xAAAAAAAAAAAAAAABu, "2/3 rounded up"},
  };
  for (const auto& c : cases)
    ExpectAgreesOnEveryValue(ExtendedFloat::FromParts(c.significand, -64), c.what);
  ExpectAgreesOnEveryValue(ExtendedFloat::FromInt(1), "one");
}

// The channel factors of every filter level, formed as the table build forms them.
TEST(ExtendedFactor, AgreesWithTheGeneralProductForEveryChannelFactor) {
  const ExtendedFloat one = ExtendedFloat::FromInt(1);
  for (int level = 0; level <= 100; ++level) {
    const double p =
        (ExtendedFloat::FromInt(static_cast<unsigned>(level)) * ExtendedFloat::FromDouble(0.01))
            .ToDouble();
    for (const double c : {0.1, 0.25, 0.5}) {
      const std::string what = "level " + std::to_string(level) + " c " + std::to_string(c);
      ExpectAgreesOnEveryValue(one - ExtendedFloat::FromDouble(c) * ExtendedFloat::FromDouble(p),
                               what.c_str());
    }
  }
}

}  // namespace
}  // namespace tavimora
