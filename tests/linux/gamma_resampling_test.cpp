#include "platform/linux/gamma_resampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "filter/gamma_table.h"

namespace tavimora::linux_platform {
namespace {

// A ramp whose 256 entries all differ, so that any misplaced index shows.
std::array<std::uint16_t, 256> DistinctRamp() {
  std::array<std::uint16_t, 256> ramp{};
  for (std::size_t j = 0; j < ramp.size(); ++j) ramp[j] = static_cast<std::uint16_t>(j * 251 + 7);
  return ramp;
}

TEST(GammaResampling, ARampSetAndReadBackComesBackExactly) {
  for (const std::size_t size : {256u, 1024u, 4096u, 257u, 2048u}) {
    for (const auto& ramp : {DistinctRamp(), FilterRamp(IdentityRamp(), 63).blue}) {
      std::vector<std::uint16_t> curve(size);
      RampToCurve(ramp, curve);
      std::array<std::uint16_t, 256> back{};
      CurveToRamp(curve, back);
      EXPECT_EQ(back, ramp) << "curve of " << size;
      EXPECT_EQ(curve.front(), ramp.front());
      EXPECT_EQ(curve.back(), ramp.back()) << "the ends meet the ends";
    }
  }
}

TEST(GammaResampling, NearestEntriesOfALongCurve) {
  // 1024 entries: ramp entry 1 covers curve entries 3 to 6 (k * 255 / 1023 rounds to 1).
  std::vector<std::uint16_t> curve(1024);
  RampToCurve(DistinctRamp(), curve);
  const auto ramp = DistinctRamp();
  EXPECT_EQ(curve[2], ramp[0]);
  EXPECT_EQ(curve[3], ramp[1]);
  EXPECT_EQ(curve[6], ramp[1]);
  EXPECT_EQ(curve[7], ramp[2]);

  // Reading an identity curve of 4096 entries gives the 256-entry identity ramp's ends and
  // a value near 257 * j in between.
  std::vector<std::uint16_t> identity(4096);
  for (std::size_t k = 0; k < identity.size(); ++k) {
    identity[k] = static_cast<std::uint16_t>(k * 65535 / 4095);
  }
  std::array<std::uint16_t, 256> read{};
  CurveToRamp(identity, read);
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read[255], 65535);
  for (std::size_t j = 0; j < 256; ++j) EXPECT_NEAR(read[j], 257.0 * j, 9.0) << j;
}

// A display's own curve of `size` entries: the identity, or one darker with a power of 1.2.
std::vector<std::uint16_t> OwnCurve(std::size_t size, double power) {
  std::vector<std::uint16_t> curve(size);
  for (std::size_t k = 0; k < size; ++k) {
    curve[k] = static_cast<std::uint16_t>(
        std::lround(65535.0 * std::pow(static_cast<double>(k) / (size - 1), power)));
  }
  return curve;
}

TEST(GammaResampling, ARampLaidAlongTheOwnCurveGivesItBackAndReadsBackExactly) {
  for (const std::size_t size : {256u, 1024u, 4096u}) {
    for (const double power : {1.0, 1.2}) {
      SCOPED_TRACE("curve of " + std::to_string(size) + ", power " + std::to_string(power));
      const std::vector<std::uint16_t> own = OwnCurve(size, power);
      std::array<std::uint16_t, 256> own_ramp{};
      CurveToRamp(own, own_ramp);
      std::vector<std::uint16_t> curve(size);

      RampAlongCurve(own_ramp, own, curve);
      EXPECT_EQ(curve, own) << "the display's own ramp gives its own curve back";

      GammaRamp captured{own_ramp, own_ramp, own_ramp};
      for (const auto& ramp : {FilterRamp(captured, 63).green, DistinctRamp()}) {
        RampAlongCurve(ramp, own, curve);
        std::array<std::uint16_t, 256> back{};
        CurveToRamp(curve, back);
        EXPECT_EQ(back, ramp);
      }

      // Level 100 halves blue: every entry of the curve, not only those the ramp reads.
      RampAlongCurve(FilterRamp(captured, 100).blue, own, curve);
      for (std::size_t k = 0; k < size; ++k) {
        ASSERT_NEAR(curve[k], own[k] * 0.5, 2.0) << "entry " << k;
      }
    }
  }
}

TEST(GammaResampling, TinyCurvesDoNotDivideByZero) {
  std::vector<std::uint16_t> one(1);
  RampToCurve(DistinctRamp(), one);
  EXPECT_EQ(one[0], DistinctRamp()[0]);
  std::array<std::uint16_t, 256> read{};
  CurveToRamp(one, read);
  EXPECT_EQ(read[255], one[0]);
  CurveToRamp({}, read);  // nothing to read: the ramp stays as it was
  EXPECT_EQ(read[255], one[0]);
}

}  // namespace
}  // namespace tavimora::linux_platform
