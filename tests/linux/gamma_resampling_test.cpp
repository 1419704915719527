#include <gtest/gtest.h>

#include <vector>

#include "filter/gamma_table.h"
#include "platform/linux/gamma_resampling.h"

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
