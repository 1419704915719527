#include "filter/screen_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_clock.h"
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

TEST_F(ScreenFilterTest, LevelZeroSetsTheCapturedRamp) {
  const GammaRamp own_curves = FilterRamp(IdentityRamp(), 45);  // a calibration of its own
  display.ramp = own_curves;
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(30);
  filter.ApplyFilterLevel(0);
  EXPECT_EQ(display.ramp, own_curves);
  EXPECT_FALSE(filter.ShowsLevel());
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

// A refusal is told once per run of refusals, whether the call said so or, as Windows 10 does
// for a ramp out of its range, returned success and showed nothing.
TEST(ScreenFilterRefusalTest, ARampThatDoesNotComeBackIsReportedOncePerRunOfRefusals) {
  for (const bool said_so : {true, false}) {
    SCOPED_TRACE(said_so ? "the call failed" : "the call succeeded");
    sim::SimDisplayGamma display;
    display.ramp = IdentityRamp();
    sim::SimCapturedRampKeeper keeper;
    sim::SimDebugOutput debug;
    ScreenFilter filter(display, keeper, debug);
    std::vector<RefusedRamp> refused;
    filter.OnRefused = [&refused](const RefusedRamp& r) { refused.push_back(r); };
    filter.BuildGammaTable();
    filter.ApplyFilterLevel(30);
    (said_so ? display.set_fails
             : display.screens[sim::SimDisplayGamma::kPrimary].refuses_silently) = true;
    filter.ApplyFilterLevel(100);
    filter.ApplyFilterLevel(90);
    EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 30)) << "the strongest ramp taken stays";
    ASSERT_EQ(debug.lines.size(), 1u);
    EXPECT_THAT(debug.lines[0], testing::StartsWith("The display refused the gamma ramp: "));
    EXPECT_THAT(debug.lines[0], testing::HasSubstr("instead of level 100"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].display, sim::SimDisplayGamma::kPrimary);
    EXPECT_EQ(refused[0].level, 100);
    EXPECT_EQ(refused[0].refused, FilterRamp(IdentityRamp(), 100));
    EXPECT_TRUE(refused[0].kept_previous);

    display.set_fails = false;
    display.screens[sim::SimDisplayGamma::kPrimary].refuses_silently = false;
    filter.ApplyFilterLevel(41);
    EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 41));
    ASSERT_EQ(debug.lines.size(), 2u);
    EXPECT_EQ(debug.lines[1], "Display 1 shows the filter's gamma ramps again.");
    display.read_fails = true;  // nothing to tell what the display shows now
    filter.ApplyFilterLevel(42);
    ASSERT_EQ(refused.size(), 2u) << "a refusal after a ramp was taken is told again";
    EXPECT_FALSE(refused[1].kept_previous);
    EXPECT_EQ(debug.lines.size(), 3u);
  }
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
  EXPECT_THAT(keeper.Kept(), ElementsAre(KeptCapture{sim::SimDisplayGamma::kPrimary, other}));
}

TEST_F(ScreenFilterTest, ACaptureKeptByAnEarlierVersionForNoDisplayInParticularStillServes) {
  keeper.Keep({{0, IdentityRamp()}});
  display.ramp = FilterRamp(IdentityRamp(), 40);
  filter.BuildGammaTable();
  EXPECT_EQ(filter.Table()[0], IdentityRamp());
  EXPECT_THAT(keeper.Kept(),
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
  EXPECT_EQ(display.ramp, IdentityRamp()) << "level 0 is each screen's own ramp";
  EXPECT_EQ(Second(), kCalibrated);
  filter.ApplyFilterLevel(55);
  filter.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp());
  EXPECT_EQ(Second(), kCalibrated);
  EXPECT_THAT(keeper.Kept(),
              ElementsAre(KeptCapture{sim::SimDisplayGamma::kPrimary, IdentityRamp()},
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
  EXPECT_THAT(keeper.Kept(), testing::Contains(KeptCapture{9, third_own}));
}

// A display service that answers late (GNOME's, when it is slow) tells its displays only after
// the start has captured none: the level set meanwhile, and the restore after it, reach them.
TEST_F(TwoScreensTest, DisplaysToldOnlyAfterTheLevelWasSetGetThatLevel) {
  for (const bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "restored before they came" : "a level set before they came");
    sim::SimDisplayGamma late;
    late.Disconnect(sim::SimDisplayGamma::kPrimary);
    ScreenFilter waiting(late, keeper, debug);
    late.SetChangeHandler([&] { waiting.DisplaysChanged(); });
    waiting.BuildGammaTable();
    ASSERT_FALSE(waiting.Built());
    waiting.ApplyFilterLevel(45);
    if (restored) waiting.RestoreGamma();

    late.Connect(kSecond, kCalibrated);
    EXPECT_EQ(late.screens.at(kSecond).ramp, restored ? kCalibrated : FilterRamp(kCalibrated, 45));
  }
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

// Displays that keep fewer bits than the ramp carries: Wine's VidMode ramp keeps the high
// byte, much hardware 10 bits. What they show is what counts.
class RoundingDisplayTest : public testing::TestWithParam<int> {
 protected:
  RoundingDisplayTest() {
    display.screens[sim::SimDisplayGamma::kPrimary].kept_bits = GetParam();
    display.ramp = IdentityRamp();  // the driver's own, not necessarily what it keeps of a set
    filter.OnRefused = [this](const RefusedRamp&) { ++refusals; };
  }
  GammaRamp AsShown(const GammaRamp& ramp) const {
    return sim::SimDisplayGamma::Rounded(ramp, GetParam());
  }

  sim::SimDisplayGamma display;
  sim::SimCapturedRampKeeper keeper;
  sim::SimDebugOutput debug;
  ScreenFilter filter{display, keeper, debug};
  int refusals = 0;
};

TEST_P(RoundingDisplayTest, EveryLevelCountsAsShownAndTheDisplaysPrecisionIsLearned) {
  filter.BuildGammaTable();
  for (int level = 1; level <= 100; ++level) {
    filter.ApplyFilterLevel(level);
    ASSERT_EQ(display.ramp, AsShown(FilterRamp(IdentityRamp(), level))) << level;
  }
  EXPECT_EQ(filter.LostBitsOf(sim::SimDisplayGamma::kPrimary), 16 - GetParam());
  EXPECT_EQ(refusals, 0);
  EXPECT_TRUE(debug.lines.empty());
  filter.RestoreGamma();
  EXPECT_EQ(display.ramp, AsShown(IdentityRamp()));
}

// The crash of fault 1: the display keeps a level as it rounds it, which equals no level of the
// kept capture exactly; a start that does not see it as filtered dims it further every time.
TEST_P(RoundingDisplayTest, AStartAfterACrashRecognisesTheRoundedLevelAndRestoresTheCapture) {
  for (const int level : {1, 20, 40, 100}) {
    SCOPED_TRACE(level);
    display.ramp = IdentityRamp();
    keeper.bytes.clear();
    ScreenFilter crashed(display, keeper, debug);
    crashed.BuildGammaTable();
    crashed.ApplyFilterLevel(level);  // then the process dies
    ASSERT_EQ(display.ramp, AsShown(FilterRamp(IdentityRamp(), level)));

    debug.lines.clear();
    ScreenFilter restarted(display, keeper, debug);
    restarted.BuildGammaTable();
    EXPECT_THAT(debug.lines,
                testing::Contains(testing::HasSubstr("display keeps a filtered ramp")));
    EXPECT_EQ(display.ramp, AsShown(IdentityRamp())) << "restored at once";
    restarted.ApplyFilterLevel(20);
    EXPECT_EQ(display.ramp, AsShown(FilterRamp(restarted.Table()[0], 20)));
    restarted.RestoreGamma();
    EXPECT_EQ(display.ramp, AsShown(IdentityRamp()));
    if (GetParam() == 8) {
      EXPECT_EQ(display.ramp, IdentityRamp()) << "8 bits keep the identity";
    }
  }
}

TEST_P(RoundingDisplayTest, AnUntouchedOrAnotherProgramsRampIsTakenAsTheDisplaysOwn) {
  filter.BuildGammaTable();
  filter.RestoreGamma();  // the program ended well
  GammaRamp other = IdentityRamp();
  other.blue[255] = 40000;
  other = AsShown(other);  // no level of the kept capture looks like this
  for (const GammaRamp& shown : {AsShown(IdentityRamp()), other}) {
    display.ramp = shown;
    ScreenFilter restarted(display, keeper, debug);
    restarted.BuildGammaTable();
    EXPECT_EQ(restarted.Table()[0], shown);
    EXPECT_EQ(display.ramp, shown);
  }
}

INSTANTIATE_TEST_SUITE_P(KeptBits, RoundingDisplayTest, testing::Values(8, 10),
                         [](const testing::TestParamInfo<int>& kept) {
                           return std::to_string(kept.param) + "Bits";
                         });

// When no place can keep the capture, nothing tells a tint a crashed run left from the display's
// own ramp: the filter takes the identity, the ramp displays start with, rather than dim a tint.
TEST_F(ScreenFilterTest, WithoutAPlaceToKeepTheCaptureTheIdentityIsTakenAsTheDisplaysOwn) {
  keeper.can_keep = false;
  display.ramp = FilterRamp(IdentityRamp(), 40);  // left by a run that could not keep either
  filter.BuildGammaTable();
  EXPECT_EQ(filter.Table()[0], IdentityRamp());
  EXPECT_EQ(display.ramp, IdentityRamp()) << "the tint is taken away at once";
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_THAT(debug.lines[0], testing::StartsWith("No place can keep the captured gamma ramps"));
  filter.ApplyFilterLevel(20);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 20));
  EXPECT_TRUE(keeper.bytes.empty());

  ScreenFilter next_start(display, keeper, debug);  // after a crash at level 20
  next_start.BuildGammaTable();
  next_start.RestoreGamma();
  EXPECT_EQ(display.ramp, IdentityRamp()) << "not level 20 taken for the display's own";
}

// What another program or a driver puts on the display without telling is found and put back
// within 5 s while a level is set; with the filter off nothing wakes at all.
class RampCheckTest : public ScreenFilterTest {
 protected:
  sim::SimClock clock;
  ScreenFilter checked{display, keeper, debug, &clock};
};

TEST_F(RampCheckTest, AForeignResetIsPutBackWithinFiveSeconds) {
  checked.BuildGammaTable();
  checked.ApplyFilterLevel(60);
  clock.Advance(1000);
  display.ResetFromOutside(sim::SimDisplayGamma::kPrimary, IdentityRamp());
  clock.Advance(ScreenFilter::kRampCheckIntervalMs - 1000 - 1);
  EXPECT_EQ(display.ramp, IdentityRamp()) << "not before the check";
  clock.Advance(1);
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 60));
  EXPECT_THAT(debug.lines, testing::ElementsAre(testing::HasSubstr(
                               "Something else changed the gamma ramp of display 1")));
  const auto uploads = display.uploads.size();
  clock.Advance(10 * ScreenFilter::kRampCheckIntervalMs);
  EXPECT_EQ(display.uploads.size(), uploads) << "a ramp left alone is only read";
  EXPECT_EQ(clock.Wakeups(), 1 + 10) << "one check every 5 s";
}

TEST_F(RampCheckTest, WithTheFilterOffNothingWakes) {
  checked.BuildGammaTable();
  clock.Advance(60'000);
  EXPECT_EQ(clock.Wakeups(), 0) << "no level set yet";
  checked.ApplyFilterLevel(30);
  checked.RestoreGamma();
  const int reads = display.reads;
  clock.Advance(60'000);
  EXPECT_EQ(clock.Wakeups(), 0);
  EXPECT_EQ(display.reads, reads);
  checked.ApplyFilterLevel(0);  // the captured ramp: nothing to check
  clock.Advance(60'000);
  EXPECT_EQ(clock.Wakeups(), 0);
}

// Some drivers ignore a ramp equal to the last one they were given, also when they have put
// their own ramp back meanwhile: the level is set again after a ramp one step off.
TEST_F(RampCheckTest, ADriverThatIgnoresAnIdenticalRampTakesTheLevelAgain) {
  for (const int kept_bits : {16, 8}) {
    SCOPED_TRACE(kept_bits);
    sim::SimScreen& screen = display.screens[sim::SimDisplayGamma::kPrimary];
    screen.ignores_identical = true;
    screen.kept_bits = kept_bits;
    sim::SimClock own_clock;
    ScreenFilter driver_filter(display, keeper, debug, &own_clock);
    driver_filter.BuildGammaTable();
    driver_filter.ApplyFilterLevel(70);
    const GammaRamp level_70 = display.ramp;
    // Found by the check.
    display.ResetFromOutside(sim::SimDisplayGamma::kPrimary, IdentityRamp());
    own_clock.Advance(ScreenFilter::kRampCheckIntervalMs);
    EXPECT_EQ(display.ramp, level_70);
    // Told by a wake-up, and after a full-screen program left.
    display.ResetFromOutside(sim::SimDisplayGamma::kPrimary, IdentityRamp());
    driver_filter.DisplaysChanged();
    EXPECT_EQ(display.ramp, level_70);
    display.ResetFromOutside(sim::SimDisplayGamma::kPrimary, IdentityRamp());
    driver_filter.SetAgain();
    EXPECT_EQ(display.ramp, level_70);
    driver_filter.RestoreGamma();
    EXPECT_EQ(display.ramp, IdentityRamp());
    screen = sim::SimScreen{};
    display.ramp = IdentityRamp();
    keeper.bytes.clear();
  }
}

}  // namespace
}  // namespace tavimora
