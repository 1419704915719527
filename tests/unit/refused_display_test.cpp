// A display whose ramps the system refused to the program as a whole (a compositor that gave
// them to another client, or took them back) is asked for again, with waits that grow, and
// its refusal is told once per run: when it starts and when the display shows the level again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr DisplayId kSecond = 2;

class RefusedDisplayTest : public testing::Test {
 protected:
  RefusedDisplayTest() {
    display.ramp = IdentityRamp();
    display.screens[sim::SimDisplayGamma::kPrimary].name = "DP-1";
    display.screens[kSecond].ramp = IdentityRamp();
    display.screens[kSecond].name = "HDMI-A-1";
    display.SetChangeHandler([this] { filter.DisplaysChanged(); });
  }
  sim::SimScreen& Second() { return display.screens.at(kSecond); }
  // The lines about the second display.
  std::vector<std::string> SecondsLines() {
    std::vector<std::string> lines;
    for (const std::string& line : debug.lines) {
      if (line.find("HDMI-A-1") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  sim::SimDisplayGamma display;
  sim::SimCapturedRampKeeper keeper;
  sim::SimDebugOutput debug;
  sim::SimClock clock;
  ScreenFilter filter{display, keeper, debug, &clock};
};

TEST_F(RefusedDisplayTest, IsAskedForAgainWithGrowingWaitsUntilItIsGivenBack) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(60);
  display.RefuseFromOutside(kSecond);
  EXPECT_EQ(Second().asked_again, 1) << "asked at once";
  ASSERT_THAT(SecondsLines(), ElementsAre(HasSubstr("refused the gamma ramps of display "
                                                    "HDMI-A-1")));
  // A no, new levels at the steppers' pace and a change of the displays ask nothing within
  // the wait.
  display.AnswerQuestions();
  for (int level = 60; level > 30; --level) filter.ApplyFilterLevel(level);
  display.TellChange();
  EXPECT_EQ(Second().asked_again, 1);
  EXPECT_EQ(filter.ReportDisplays().shown, std::vector<std::string>{"DP-1"});
  EXPECT_EQ(filter.ReportDisplays().refused, std::vector<std::string>{"HDMI-A-1"});

  // Each wait twice the one before, from 5 s up to 320 s; the questions come with the ramp
  // check, at most one check after the wait.
  std::vector<std::int64_t> asked_at = {clock.Now()};
  while (clock.Now() < 20 * 60'000) {
    clock.Advance(1000);
    display.AnswerQuestions();
    if (Second().asked_again > static_cast<int>(asked_at.size())) asked_at.push_back(clock.Now());
  }
  ASSERT_GE(asked_at.size(), 8u) << "up to the longest wait and past it";
  for (std::size_t i = 1; i < asked_at.size(); ++i) {
    const std::int64_t wait = std::min<std::int64_t>(5000 << (i - 1), 320'000);
    const std::int64_t gap = asked_at[i] - asked_at[i - 1];
    EXPECT_GE(gap, wait) << i;
    EXPECT_LE(gap, wait + ScreenFilter::kRampCheckIntervalMs) << i;
  }
  EXPECT_THAT(SecondsLines(), testing::SizeIs(1)) << "one line for the whole run";

  // Given back at the next question: the level is set there, and told once.
  Second().yields_when_asked = true;
  while (Second().asked_again == static_cast<int>(asked_at.size())) clock.Advance(1000);
  display.AnswerQuestions();
  EXPECT_EQ(Second().ramp, FilterRamp(IdentityRamp(), 31));
  EXPECT_THAT(
      SecondsLines(),
      ElementsAre(HasSubstr("refused"), "Display HDMI-A-1 shows the filter's gamma ramps again."));
  EXPECT_EQ(filter.ReportDisplays().shown, (std::vector<std::string>{"DP-1", "HDMI-A-1"}));
  EXPECT_THAT(filter.ReportDisplays().refused, IsEmpty());

  // Once every display showed the level at a check, a new run starts as the first did: a
  // question at once, the next after 5 s.
  clock.Advance(ScreenFilter::kRampCheckIntervalMs);
  Second().yields_when_asked = false;
  const int asked = Second().asked_again;
  display.RefuseFromOutside(kSecond);
  EXPECT_EQ(Second().asked_again, asked + 1);
  clock.Advance(ScreenFilter::kFirstAskAgainWaitMs + ScreenFilter::kRampCheckIntervalMs);
  EXPECT_EQ(Second().asked_again, asked + 2);
  EXPECT_THAT(SecondsLines(), testing::SizeIs(3));
}

TEST_F(RefusedDisplayTest, NothingIsAskedWhileTheFilterIsOff) {
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(60);
  display.RefuseFromOutside(kSecond);
  filter.RestoreGamma();
  const int asked = Second().asked_again;
  const std::int64_t wakeups = clock.Wakeups();
  clock.Advance(60 * 60'000);
  EXPECT_EQ(Second().asked_again, asked);
  EXPECT_LE(clock.Wakeups(), wakeups + 1) << "at most the end of the wait";
}

// Refused from the start, with no display left to capture: the level waits for one to be
// given back.
TEST_F(RefusedDisplayTest, EveryDisplayRefusedAtTheStartGetsTheLevelOnceGivenBack) {
  display.screens.erase(kSecond);
  display.screens.at(sim::SimDisplayGamma::kPrimary).refused = true;
  filter.BuildGammaTable();
  EXPECT_EQ(display.screens.at(sim::SimDisplayGamma::kPrimary).asked_again, 1);
  filter.ApplyFilterLevel(40);
  EXPECT_THAT(filter.ReportDisplays().refused, ElementsAre("DP-1"));
  display.screens.at(sim::SimDisplayGamma::kPrimary).yields_when_asked = true;
  clock.Advance(ScreenFilter::kFirstAskAgainWaitMs + ScreenFilter::kRampCheckIntervalMs);
  display.AnswerQuestions();
  EXPECT_EQ(display.ramp, FilterRamp(IdentityRamp(), 40));
  EXPECT_THAT(filter.ReportDisplays().shown, ElementsAre("DP-1"));
}

// Without a timer service nothing can end a wait: the display is asked for once.
TEST_F(RefusedDisplayTest, WithoutTimersTheSystemIsAskedOnce) {
  ScreenFilter untimed(display, keeper, debug);
  display.SetChangeHandler([&untimed] { untimed.DisplaysChanged(); });
  untimed.BuildGammaTable();
  untimed.ApplyFilterLevel(50);
  display.RefuseFromOutside(kSecond);
  for (int level = 1; level <= 100; ++level) untimed.ApplyFilterLevel(level);
  untimed.CheckDisplays();
  EXPECT_EQ(Second().asked_again, 1);
}

TEST_F(RefusedDisplayTest, ANameUnfitForTheStatusLineGivesWayToTheNumber) {
  Second().name = "HDMI A,1";
  display.screens.at(sim::SimDisplayGamma::kPrimary).name = std::string(41, 'x');
  filter.BuildGammaTable();
  EXPECT_THAT(filter.ReportDisplays().shown, ElementsAre("1", "2"));
}

}  // namespace
}  // namespace tavimora
