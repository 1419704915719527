#include "filter/windows_gamma_range.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "filter/gamma_table.h"

namespace tavimora {
namespace {

enum class Channel { kRed, kGreen, kBlue };

// The identity ramp with one entry changed; every other entry lies on the identity.
GammaRamp IdentityWith(Channel channel, int index, std::uint16_t value) {
  GammaRamp ramp;
  for (int j = 0; j < 256; ++j) {
    const auto v = static_cast<std::uint16_t>(257 * j);
    ramp.red[j] = ramp.green[j] = ramp.blue[j] = v;
  }
  auto& entries = channel == Channel::kRed     ? ramp.red
                  : channel == Channel::kGreen ? ramp.green
                                               : ramp.blue;
  entries[static_cast<std::size_t>(index)] = value;
  return ramp;
}

// Each case worked out by hand: the high byte of the changed entry against its index.
TEST(WindowsGammaRangeTest, AnEntryMayStrayUpTo128FromItsIndexInEitherDirection) {
  const struct {
    const char* what;
    Channel channel;
    int index;
    std::uint16_t value;
    bool within;
  } cases[] = {
      {"level 100's blue at 255: 32767, high byte 127, 128 below", Channel::kBlue, 255, 32767,
       true},
      {"one step further down: 32511, high byte 126, 129 below", Channel::kBlue, 255, 32511, false},
      {"the low byte does not count: 32512, high byte 127", Channel::kBlue, 255, 32512, true},
      {"black at the top: 0 at 255", Channel::kRed, 255, 0, false},
      {"index 0 at 0x8000: high byte 128, 128 above", Channel::kRed, 0, 0x8000, true},
      {"index 0 at 0x80FF: still high byte 128", Channel::kRed, 0, 0x80FF, true},
      {"index 0 at 0x8100: high byte 129, 129 above", Channel::kRed, 0, 0x8100, false},
      {"index 0 at full: 255 above", Channel::kGreen, 0, 0xFFFF, false},
      {"green alone: 0x4700 at 200, high byte 71, 129 below", Channel::kGreen, 200, 0x4700, false},
      {"green at 200 one step up: 0x4800, 128 below", Channel::kGreen, 200, 0x4800, true},
      {"out of order but near: 0 at 100 below 25957 at 101", Channel::kRed, 100, 0, true},
      {"index 127 at 0: 127 below", Channel::kBlue, 127, 0, true},
      {"index 129 at 0: 129 below", Channel::kBlue, 129, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithinWindowsGammaRange(IdentityWith(c.channel, c.index, c.value)), c.within)
        << c.what;
  }
}

TEST(WindowsGammaRangeTest, EveryLevelFromTheIdentityPassesAndAStrongLevelOfADimmedRampNot) {
  const GammaRamp identity = IdentityWith(Channel::kRed, 0, 0);
  for (int level = 0; level <= 100; ++level) {
    EXPECT_TRUE(WithinWindowsGammaRange(FilterRamp(identity, level))) << "level " << level;
  }
  // A user's own ramp at 80 % of the identity: at 255 it holds 52428, at level 100 the blue
  // half of that, 26214, whose high byte 102 lies 153 below the index.
  GammaRamp dimmed;
  for (int j = 0; j < 256; ++j) {
    const auto v = static_cast<std::uint16_t>(257 * j * 4 / 5);
    dimmed.red[j] = dimmed.green[j] = dimmed.blue[j] = v;
  }
  EXPECT_EQ(dimmed.blue[255], 52428);
  EXPECT_TRUE(WithinWindowsGammaRange(dimmed));
  const GammaRamp strongest = FilterRamp(dimmed, 100);
  EXPECT_EQ(strongest.blue[255], 26214);
  EXPECT_FALSE(WithinWindowsGammaRange(strongest));
}

}  // namespace
}  // namespace tavimora
