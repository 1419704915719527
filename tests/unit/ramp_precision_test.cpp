#include "filter/ramp_precision.h"

#include <gtest/gtest.h>

#include "filter/gamma_table.h"

namespace tavimora {
namespace {

// What displays that keep fewer bits show, written out independently of the sim: Wine's
// VidMode ramp keeps the high byte (257 x (v >> 8)); a 10-bit lookup table that rounds to the
// nearest step and reads back scaled; one that truncates and fills nothing.
GammaRamp Shown(const GammaRamp& sent, std::uint16_t (*keep)(std::uint16_t)) {
  GammaRamp shown = sent;
  for (auto* channel : {&shown.red, &shown.green, &shown.blue}) {
    for (std::uint16_t& value : *channel) value = keep(value);
  }
  return shown;
}
std::uint16_t HighByte(std::uint16_t v) {
  return static_cast<std::uint16_t>(257 * (v >> 8));
}
std::uint16_t TenBitsRounded(std::uint16_t v) {
  const long step = (v * 1023L + 32767) / 65535;
  return static_cast<std::uint16_t>((step * 65535 + 511) / 1023);
}
std::uint16_t TwelveBitsTruncated(std::uint16_t v) {
  return static_cast<std::uint16_t>(v & 0xfff0);
}
std::uint16_t Exact(std::uint16_t v) {
  return v;
}

TEST(RampPrecisionTest, TheProbeTellsWhatEachKindOfDisplayDrops) {
  struct Case {
    const char* display;
    std::uint16_t (*keep)(std::uint16_t);
    int lost_bits;
  };
  for (const Case& c :
       {Case{"8 bits, high byte repeated", HighByte, 8},
        Case{"10 bits, rounded", TenBitsRounded, 6},
        Case{"12 bits, truncated", TwelveBitsTruncated, 4}, Case{"16 bits", Exact, 0}}) {
    for (const GammaRamp& around : {IdentityRamp(), FilterRamp(IdentityRamp(), 63)}) {
      const GammaRamp probe = PrecisionProbe(around);
      const int lost = LostBits(probe, Shown(probe, c.keep));
      EXPECT_EQ(lost, c.lost_bits) << c.display;
      // Every level then counts as shown as the display shows it.
      for (int level = 1; level <= 100; ++level) {
        const GammaRamp sent = FilterRamp(around, level);
        EXPECT_TRUE(ShowsAtPrecision(Shown(sent, c.keep), sent, lost)) << c.display << level;
      }
    }
  }
}

TEST(RampPrecisionTest, TheProbeStaysWithinAByteAndNeverFallsWhereTheRampRises) {
  const GammaRamp around = FilterRamp(IdentityRamp(), 37);
  const GammaRamp probe = PrecisionProbe(around);
  for (std::size_t j = 0; j < 256; ++j) {
    EXPECT_LE(std::abs(probe.blue[j] - around.blue[j]), 255) << j;
    if (j > 0) {
      EXPECT_GE(probe.blue[j], probe.blue[j - 1]) << j;
    }
  }
}

TEST(RampPrecisionTest, AtEightBitsTheOwnRampAndLevelsTwoApartStayApart) {
  // Loose enough for a display that keeps 8 bits, never so loose that the user's own ramp
  // passes for level 1 of it. Neighbouring levels may meet: at 8 bits their blue tops lie one
  // step of the display apart, and so may what it shows of them.
  const GammaRamp identity = IdentityRamp();
  EXPECT_FALSE(ShowsAtPrecision(identity, FilterRamp(identity, 1), kMaxLostBits));
  for (int level = 1; level + 2 <= 100; ++level) {
    EXPECT_FALSE(ShowsAtPrecision(Shown(FilterRamp(identity, level), HighByte),
                                  FilterRamp(identity, level + 2), kMaxLostBits))
        << level;
  }
  EXPECT_EQ(LostBits(identity, FilterRamp(identity, 100)), kMaxLostBits) << "capped";
}

TEST(RampPrecisionTest, TheNudgeIsOneStepOfTheBrightestBlueTowardsTheIdentity) {
  const GammaRamp level = FilterRamp(IdentityRamp(), 100);
  GammaRamp expected = level;
  expected.blue[255] = static_cast<std::uint16_t>(level.blue[255] + 256);
  EXPECT_EQ(NudgedRamp(level, 8), expected);
  expected = IdentityRamp();
  expected.blue[255] = 65535 - 1;
  EXPECT_EQ(NudgedRamp(IdentityRamp(), 0), expected) << "at the top already: one step down";
  EXPECT_NE(HighByte(NudgedRamp(level, 8).blue[255]), HighByte(level.blue[255]))
      << "still another ramp after the display's rounding";
}

}  // namespace
}  // namespace tavimora
