#include "filter/screen_filter.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"

namespace tavimora {
namespace {

class ScreenFilterTest : public testing::Test {
 protected:
  ScreenFilterTest() { display.ramp = IdentityRamp(); }

  sim::SimDisplayGamma display;
  sim::SimCapturedRampKeeper keeper;
  sim::SimDebugOutput debug;
  ScreenFilter filter{display, keeper, debug};
};

TEST_F(ScreenFilterTest, SetsTheRampOfALevelAndRestoresTheCapture) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(55);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 55));
  filter.ApplyFilterLevel(100);
  filter.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp());
}

TEST_F(ScreenFilterTest, LevelZeroSetsNothing) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(30);
  const auto uploads = display.uploads.size();
  filter.ApplyFilterLevel(0);
  EXPECT_EQ(display.uploads.size(), uploads);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 30));
}

TEST_F(ScreenFilterTest, LevelsOutsideTheTableSetTheNearestEnd) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(150);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 100));
  filter.ApplyFilterLevel(-5);
  EXPECT_EQ(display.ramp, IdentityRamp());
}

TEST_F(ScreenFilterTest, AfterAFailedCaptureNothingIsEverUploaded) {
  display.read_fails = true;
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(40);
  filter.RestoreGamma();
  EXPECT_TRUE(display.uploads.empty());
  EXPECT_FALSE(filter.Built());
}

TEST_F(ScreenFilterTest, ARefusedRampIsNotReportedAndTheNextLevelTriesAgain) {
  filter.BuildGammaTable();
  display.set_fails = true;
  filter.ApplyFilterLevel(40);
  EXPECT_EQ(display.ramp, IdentityRamp());
  EXPECT_TRUE(debug.lines.empty());
  display.set_fails = false;
  filter.ApplyFilterLevel(41);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 41));
}

TEST_F(ScreenFilterTest, AnAllZeroCaptureIsTakenAsTheIdentity) {
  display.ramp = GammaRamp{};
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(100);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 100));
  filter.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp());
}

TEST_F(ScreenFilterTest, AStartAfterACrashTakesTheKeptCaptureInsteadOfTheTintedRamp) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(70);  // then the process dies; the display keeps level 70

  ScreenFilter restarted(display, keeper, debug);
  restarted.BuildGammaTable();
  EXPECT_EQ(restarted.Table()[0], IdentityRamp());
  restarted.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp());
}

TEST_F(ScreenFilterTest, ARampSetByAnotherProgramIsCapturedAfresh) {
  filter.BuildGammaTable();
  GammaRamp other = IdentityRamp();
  other.blue[255] = 40000;  // no level of the kept capture looks like this
  display.ramp = other;

  ScreenFilter restarted(display, keeper, debug);
  restarted.BuildGammaTable();
  EXPECT_EQ(restarted.Table()[0], other);
  EXPECT_EQ(keeper.kept, other);
}

}  // namespace
}  // namespace tavimora
