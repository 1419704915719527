#include "filter/screen_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"

namespace tavimora {
namespace {

using testing::ElementsAre;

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
  EXPECT_THAT(keeper.kept, ElementsAre(KeptCapture{sim::SimDisplayGamma::kPrimary, other}));
}

TEST_F(ScreenFilterTest, ACaptureKeptByAnEarlierVersionForNoDisplayInParticularStillServes) {
  keeper.kept = {{0, IdentityRamp()}};
  display.ramp = FilterRamp(IdentityRamp(), 40);
  filter.BuildGammaTable();
  EXPECT_EQ(filter.Table()[0], IdentityRamp());
  EXPECT_THAT(keeper.kept,
              ElementsAre(KeptCapture{sim::SimDisplayGamma::kPrimary, IdentityRamp()}));
}

// A second monitor with a calibration of its own beside the primary one.
class TwoScreensTest : public ScreenFilterTest {
 protected:
  static constexpr DisplayId kSecond = 7;
  TwoScreensTest() {
    display.screens[kSecond].ramp = kCalibrated;
    display.SetChangeHandler([this] { filter.DisplaysChanged(); });
  }
  const GammaRamp& Second() { return display.screens.at(kSecond).ramp; }

  static inline const GammaRamp kCalibrated = FilterRamp(FilterRamp(IdentityRamp(), 100), 30);
};

TEST_F(TwoScreensTest, EachScreenIsFilteredAndRestoredFromItsOwnCapture) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(55);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 55));
  EXPECT_EQ(Second(), FilterRamp(kCalibrated, 55));
  filter.ApplyFilterLevel(0);
  EXPECT_EQ(Second(), FilterRamp(kCalibrated, 55)) << "level 0 sets nothing on any screen";
  filter.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp());
  EXPECT_EQ(Second(), kCalibrated);
  EXPECT_THAT(keeper.kept, ElementsAre(KeptCapture{sim::SimDisplayGamma::kPrimary, IdentityRamp()},
                                       KeptCapture{kSecond, kCalibrated}));
}

TEST_F(TwoScreensTest, AScreenThatCannotBeReadIsLeftAloneWhileTheOthersAreFiltered) {
  display.screens[kSecond].read_fails = true;
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(30);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 30));
  EXPECT_TRUE(display.screens[kSecond].uploads.empty());
}

TEST_F(TwoScreensTest, AScreenPluggedInGetsTheLevelSetLastAndOneUnpluggedIsForgotten) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(40);
  // Its own ramp looks like a level of the primary's capture, yet it is its own.
  const GammaRamp third_own = FilterRamp(IdentityRamp(), 5);
  display.Connect(9, third_own);
  EXPECT_EQ(display.screens.at(9).ramp, FilterRamp(third_own, 40));
  ASSERT_NE(filter.TableOf(9), nullptr);
  EXPECT_EQ((*filter.TableOf(9))[0], third_own);

  display.Disconnect(kSecond);
  EXPECT_EQ(filter.TableOf(kSecond), nullptr);
  filter.ApplyFilterLevel(41);
  EXPECT_EQ(display.screens.at(9).ramp, FilterRamp(third_own, 41));
  EXPECT_THAT(keeper.kept, testing::Contains(KeptCapture{9, third_own}));
}

TEST_F(TwoScreensTest, AScreenThatComesBackTintedIsNotFilteredTwice) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(60);
  // Turned off and on again, the CRTC still shows what was set on it last.
  const GammaRamp left_on_it = Second();
  display.Disconnect(kSecond);
  filter.ApplyFilterLevel(20);
  display.Connect(kSecond, left_on_it);
  EXPECT_EQ(Second(), FilterRamp(kCalibrated, 20));
  filter.RestoreGamma();
  EXPECT_EQ(Second(), kCalibrated);
}

TEST_F(TwoScreensTest, AfterAWakeUpOrAModeChangeEveryScreenGetsItsRampAgain) {
  filter.BuildGammaTable();
  display.TellChange();
  EXPECT_TRUE(display.uploads.empty()) << "no level set yet: nothing to set again";

  filter.ApplyFilterLevel(70);
  display.ramp = IdentityRamp();  // the driver's own ramps after the wake-up
  display.screens[kSecond].ramp = IdentityRamp();
  display.TellChange();
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 70));
  EXPECT_EQ(Second(), FilterRamp(kCalibrated, 70)) << "from the capture, not the reset ramp";

  filter.RestoreGamma();
  display.screens[kSecond].ramp = IdentityRamp();
  display.TellChange();
  EXPECT_EQ(Second(), kCalibrated) << "with the filter off, the captured ramp";
}

TEST_F(TwoScreensTest, AStartAfterACrashRestoresEveryScreensCapture) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(70);  // then the process dies

  ScreenFilter restarted(display, keeper, debug);
  restarted.BuildGammaTable();
  restarted.ApplyFilterLevel(20);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 20));
  EXPECT_EQ(Second(), FilterRamp(kCalibrated, 20));
}

TEST_F(TwoScreensTest, ChangesBeforeTheStartCaptureNothing) {
  display.TellChange();
  EXPECT_FALSE(filter.Built());
  EXPECT_EQ(display.reads, 0);
}

}  // namespace
}  // namespace tavimora
