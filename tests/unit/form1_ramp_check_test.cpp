// The displays' ramps through the running program: read back and put back where something else
// changed them, recovered after a crash on a display that rounds, the kept captures dropped at
// a normal exit, and no wake-up for it while the filter is off.
#include "filter/gamma_table.h"
#include "form1_fixture.h"

namespace tavimora {
namespace {

constexpr DisplayId kPrimary = sim::SimDisplayGamma::kPrimary;

// The program started on `platform` with the level saved, and its fade-in over.
void StartAndFadeIn(sim::SimPlatform& platform, Forms& forms, std::int32_t level) {
  platform.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, level, {}};
  CreateForms(platform.platform, forms);
  forms.form1->Show();
  platform.clock.Advance(2000);
}

// Fault 1: killed at level 40 on a display that keeps 8 or 10 bits, then started again with
// the capture kept in the session: the display's own ramp, not the rounded level, is the one
// the filter works from, and the exit gives it back.
TEST(Form1CrashTest, AStartAfterACrashOnARoundingDisplayWorksFromTheDisplaysOwnRamp) {
  for (const int kept_bits : {8, 10}) {
    SCOPED_TRACE(kept_bits);
    const GammaRamp own = sim::SimDisplayGamma::Rounded(IdentityRamp(), kept_bits);
    sim::SimPlatform first;
    first.gamma.screens[kPrimary].kept_bits = kept_bits;
    first.gamma.ramp = own;
    {
      Forms crashed;
      StartAndFadeIn(first, crashed, 40);
      ASSERT_EQ(first.gamma.ramp, sim::SimDisplayGamma::Rounded(FilterRamp(own, 40), kept_bits));
    }  // gone without a word: nothing set back

    sim::SimPlatform second;
    second.gamma.screens[kPrimary] = first.gamma.screens[kPrimary];
    second.ramp_keeper.bytes = first.ramp_keeper.bytes;
    Forms restarted;
    StartAndFadeIn(second, restarted, 40);
    EXPECT_EQ(second.gamma.ramp, sim::SimDisplayGamma::Rounded(FilterRamp(own, 40), kept_bits))
        << "level 40 of the display's own ramp, not of the tint";
    restarted.form1->vxtxtText10Click();
    EXPECT_EQ(second.gamma.ramp, own);
    EXPECT_EQ(second.process.exit_status, 0);
  }
}

// The captures are kept where neither a crash nor the end of the session takes them along, so a
// normal exit leaves nothing behind once every display shows its own ramp again. A display
// that still shows a level keeps them for the next start, and an exit before the start-up's
// capture drops nothing that an earlier run kept.
TEST(Form1ExitTest, ANormalExitDropsTheKeptCapturesOnceNoDisplayNeedsThem) {
  const GammaRamp own = FilterRamp(IdentityRamp(), 5);  // the user's own calibration
  const std::string earlier_run = EncodeKeptCaptures({{kPrimary, own}});
  const struct {
    const char* what;
    bool exit_before_capture;
    bool display_refuses_its_own;
    bool kept_after;
  } cases[] = {
      {"every display shows its own ramp again", false, false, false},
      {"the display still shows the level", false, true, true},
      {"the exit comes before the capture", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimPlatform platform;
    platform.gamma.ramp = own;
    platform.ramp_keeper.bytes = earlier_run;
    platform.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 40, {}};
    Forms forms;
    CreateForms(platform.platform, forms);
    forms.form1->Show();
    if (!c.exit_before_capture) platform.clock.Advance(2000);
    ASSERT_TRUE(platform.ramp_keeper.bytes == earlier_run);
    platform.gamma.screens[kPrimary].refuses_silently = c.display_refuses_its_own;
    forms.form1->vxtxtText10Click();
    EXPECT_EQ(platform.process.exit_status, 0);
    // Compared as a whole: the bytes of 768 words are no reading for a person.
    EXPECT_EQ(!platform.ramp_keeper.bytes.empty(), c.kept_after);
    if (c.kept_after) EXPECT_TRUE(platform.ramp_keeper.bytes == earlier_run) << "changed";
  }
}

// A game that leaves may leave its own ramp behind, and a driver that ignores a ramp equal to
// the last it was given would not take the level again as it is.
TEST_F(Form1Test, TheLevelIsSetAgainWhenAFullScreenProgramLeaves) {
  sim.gamma.screens[kPrimary].ignores_identical = true;
  sim.gamma.ramp = IdentityRamp();
  SavePos(60);
  Start();
  FinishFadeIn();
  const GammaRamp level_60 = sim.gamma.ramp;
  ASSERT_EQ(level_60, FilterRamp(IdentityRamp(), 60));
  sim.windows.ActivateOther({0, 0, 1920, 1080});
  Advance(500);
  ASSERT_FALSE(form->Visible());
  sim.gamma.ResetFromOutside(kPrimary, IdentityRamp());
  sim.windows.ActivateNone();
  Advance(500);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(sim.gamma.ramp, level_60) << "at once, not at the next check";
}

// The check reads the ramps every 5 s while a level is set, and sleeps while the filter is off.
TEST_F(Form1Test, TheRampCheckWakesOnlyWhileALevelIsSet) {
  sim.gamma.ramp = IdentityRamp();
  SavePos(30);
  Start();
  FinishFadeIn();
  sim.gamma.ResetFromOutside(kPrimary, IdentityRamp());
  Advance(ScreenFilter::kRampCheckIntervalMs);
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 30)) << "put back within 5 s";

  auto before = sim.clock.Wakeups();
  Advance(60'000);
  EXPECT_EQ(sim.clock.Wakeups() - before, 12) << "the ramps' check alone";

  form->vxmgImage6Click();  // the filter off
  ASSERT_EQ(sim.gamma.ramp, IdentityRamp());
  const int reads = sim.gamma.reads;
  before = sim.clock.Wakeups();
  Advance(60'000);
  EXPECT_EQ(sim.clock.Wakeups() - before, 0) << "nothing at all";
  EXPECT_EQ(sim.gamma.reads, reads);
}

}  // namespace
}  // namespace tavimora
