/*
 * Tests the table of filter ramps and the arithmetic behind it. They check worked values for the
 * identity ramp, that each channel never rises from one level to the next, and that the portable
 * arithmetic gives the same result as an x87 long double. Where long double is not the x87 format,
 * the comparisons are skipped.
 */
#include "filter/gamma_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "filter/extended_float.h"

namespace tavimora {
namespace {

struct RampValue {
  int level;
  char channel;  // 'r', 'g' or 'b'
  int index;
  int expected;
};

// Any letter other than 'r' or 'g' reads the blue channel.
int Channel(const GammaRamp& ramp, char channel, int index) {
  const auto i = static_cast<std::size_t>(index);
  return channel == 'r' ? ramp.red[i] : channel == 'g' ? ramp.green[i] : ramp.blue[i];
}

TEST(GammaTable, IdentityRampGivesTheWorkedValues) {
  const GammaTable table(IdentityRamp());
  // For example, level 100 scales red by 0.9, green by 0.75 and blue by 0.5. With 65535 at index
  // 255 these give 58981.5, 49151.25 and 32767.5, which truncate to the expected values.
  const RampValue cases[] = {
      // Results a hair below a whole number: extended precision truncates them down, plain
      // double precision would give 25443, 23130 and 51143.
      {10, 'r', 100, 25442}, {100, 'r', 100, 23129}, {1, 'b', 200, 51142},
      {100, 'r', 255, 58981}, {100, 'g', 255, 49151}, {100, 'b', 255, 32767},
      {50, 'r', 255, 62258},  {50, 'g', 255, 57343},  {50, 'b', 255, 49151},
      {20, 'r', 255, 64224},  {20, 'g', 255, 62258},  {20, 'b', 255, 58981},
      {100, 'r', 0, 0},       {100, 'g', 0, 0},       {100, 'b', 0, 0},
  };
  for (const auto& c : cases) {
    // Slot 0 holds the captured ramp, so a level's ramp sits one slot after it.
    EXPECT_EQ(Channel(table[static_cast<std::size_t>(c.level) + 1], c.channel, c.index),
              c.expected)
        << "level " << c.level << " channel " << c.channel << " index " << c.index;
  }
  EXPECT_EQ(table[1], table[0]) << "level 0 is the captured ramp";
}

TEST(GammaTable, ValuesNeverRiseWithTheLevelAndTinyValuesVanish) {
  // Every entry is zero except 1 at index 1 and 65535 in red at index 2.
  GammaRamp captured{};
  captured.red[1] = captured.green[1] = captured.blue[1] = 1;
  captured.red[2] = 65535;
  const GammaTable table(captured);
  for (int level = 1; level <= 100; ++level) {
    const GammaRamp ramp = table[static_cast<std::size_t>(level) + 1];
    EXPECT_EQ(ramp.red[0], 0);
    // Even level 1 scales by less than 1, so a value of 1 truncates to 0.
    EXPECT_EQ(ramp.red[1], 0) << level;
    EXPECT_EQ(ramp.green[1], 0) << level;
    EXPECT_EQ(ramp.blue[1], 0) << level;
    // table[level] is the ramp of the level below, so red may only fall or stay equal.
    EXPECT_LE(ramp.red[2], table[static_cast<std::size_t>(level)].red[2]) << level;
  }
}

// Where the compiler's long double is the x87 extended format, the portable arithmetic must
// agree with it on every value a ramp can hold, at every level and in every channel.
TEST(GammaTable, PortableArithmeticMatchesTheX87ExtendedFormat) {
  // Only the x87 extended format has a 64-bit significand.
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no x87 long double";
  GammaRamp all_values;
  for (int level = 0; level <= 100; ++level) {
    // The level's hundredth is formed in long double and then rounded to double.
    const double p =
        static_cast<double>(static_cast<long double>(level) * static_cast<long double>(0.01));
    const long double factors[] = {1.0L - static_cast<long double>(0.1) * p,
                                   1.0L - 0.25L * p, 1.0L - 0.5L * p};
    // 256 chunks of 256 entries cover every 16-bit value once.
    for (int chunk = 0; chunk < 256; ++chunk) {
      for (std::size_t j = 0; j < 256; ++j) {
        const auto v = static_cast<std::uint16_t>(chunk * 256 + static_cast<int>(j));
        all_values.red[j] = all_values.green[j] = all_values.blue[j] = v;
      }
      const GammaRamp ramp = FilterRamp(all_values, level);
      for (std::size_t j = 0; j < 256; ++j) {
        const long double v = all_values.red[j];
        // The expected value truncates the long double product, as the table does.
        ASSERT_EQ(ramp.red[j], static_cast<std::uint16_t>(factors[0] * v)) << level << " " << v;
        ASSERT_EQ(ramp.green[j], static_cast<std::uint16_t>(factors[1] * v)) << level << " " << v;
        ASSERT_EQ(ramp.blue[j], static_cast<std::uint16_t>(factors[2] * v)) << level << " " << v;
      }
    }
  }
}

TEST(ExtendedFloat, LoadsTheHundredthAsTheX87Does) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no x87 long double";
  for (int level = 0; level <= 100; ++level) {
    const long double expected = static_cast<long double>(level) * 0.01L * 270.0L;
    const ExtendedFloat got = ExtendedFloat::FromInt(static_cast<unsigned>(level)) *
                              ExtendedFloat::NearestToHundredth() * ExtendedFloat::FromInt(270);
    // The comparison is made after rounding both results to double.
    EXPECT_EQ(got.ToDouble(), static_cast<double>(expected)) << level;
  }
}

}  // namespace
}  // namespace tavimora
