/*
 * Checks how the main window reacts to what the simulated window manager puts in front of it, and
 * what the start switch and the exit text do. A window covering the whole 1920x1080 screen hides
 * the ball until it goes. The desktop never hides it. Coming back runs the show sequence and
 * raises the window once, and the guard timer rests while nothing in front changes. Each test
 * starts the program through the fixture and then drives the simulated clock forward.
 */
#include "filter/gamma_table.h"
#include "form1_fixture.h"

namespace tavimora {
namespace {

TEST_F(Form1Test, AFullScreenWindowInFrontHidesTheBallUntilItLeaves) {
  struct Case {
    const char* front;
    bool desktop;
    Rect rect;
    bool hides;
  };
  // A rectangle hides the ball only if it reaches every screen edge. {-5,-5,1925,1085} overhangs
  // each side and still hides it, while {1,0,1920,1080} falls one pixel short on the left and does
  // not. The desktop never hides it, whatever its size.
  const Case cases[] = {
      {"a window as large as the screen", false, {0, 0, 1920, 1080}, true},
      {"a window beyond the screen on every side", false, {-5, -5, 1925, 1085}, true},
      {"a window one pixel short on the left", false, {1, 0, 1920, 1080}, false},
      {"a window one pixel short on the top", false, {0, 1, 1920, 1080}, false},
      {"a window one pixel short on the right", false, {0, 0, 1919, 1080}, false},
      {"a window one pixel short at the bottom", false, {0, 0, 1920, 1079}, false},
      {"the desktop", true, {0, 0, 1920, 1080}, false},
      {"the desktop, beyond the screen", true, {-5, -5, 1925, 1085}, false},
  };
  Start();
  // All cases run on one started program. Each case ends with ActivateNone and checks that the
  // ball is back, so the next case begins shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    if (c.desktop) {
      sim.windows.ActivateDesktop(c.rect);
    } else {
      sim.windows.ActivateOther(c.rect);
    }
    Advance(500);
    EXPECT_EQ(form->Visible(), !c.hides);
    sim.windows.ActivateNone();
    Advance(500);
    EXPECT_TRUE(form->Visible());
  }
}

TEST_F(Form1Test, ComingBackRunsTheShowSequenceAgainAndRaisesTheWindow) {
  SavePos(20);
  Start();
  sim.windows.ActivateOther({0, 0, 1920, 1080});
  Advance(500);
  ASSERT_FALSE(form->Visible());
  // Clears the debug lines, so the Contains check below sees only what coming back wrote, with the
  // saved level 20 appearing as "degree:20".
  TakeLines();
  const int raises = Window1().raises;
  sim.windows.ActivateNone();
  Advance(500);
  EXPECT_TRUE(form->Visible());
  EXPECT_THAT(TakeLines(), testing::Contains("formshow..degree:20"));
  EXPECT_EQ(Window1().raises, raises + 1);
  EXPECT_TRUE(form2->window->IsVisible()) << "the level display is left alone";
}

// The guard sleeps while nothing in front changes, and the window is raised again only when
// another window may have come over it; the next change in front wakes the guard at once.
TEST_F(Form1Test, TheGuardSleepsAtRestAndRaisesTheWindowOnlyWhenItMayBeCovered) {
  Start();
  Advance(1000);
  const int raises = Window1().raises;
  // A minute with nothing new in front gives no raise and leaves Timer3 disabled, so the guard is
  // asleep.
  Advance(60'000);
  EXPECT_EQ(Window1().raises, raises) << "nothing came over it";
  EXPECT_FALSE(form->Timer3->Enabled());
  sim.windows.CoverWindows();
  Advance(500);
  EXPECT_EQ(Window1().raises, raises + 1);
  Advance(60'000);
  EXPECT_EQ(Window1().raises, raises + 1) << "one raise for one cover";
  // The guard was asleep, yet this change in front still hides the ball within 500 ms.
  sim.windows.ActivateOther({0, 0, 1920, 1080});
  Advance(500);
  EXPECT_FALSE(form->Visible());
  sim.windows.ActivateDesktop({0, 0, 1920, 1080});
  Advance(500);
  EXPECT_TRUE(form->Visible());
}

TEST_F(Form1Test, TheStartSwitchMaintainsTheLoginEntryAndTheStoredChoice) {
  Start();
  ASSERT_TRUE(sim.autostart.entry) << "no stored choice: the entry is added at start";
  form->ShowPanelRequest();
  form->Image9Click();  // the card with the switch
  Click(*form->vxswtchSwitch7);
  EXPECT_FALSE(sim.autostart.entry);
  // Turning the switch off removes the entry, stores 0 and logs "DeleteRun". Turning it on writes
  // program_path as the entry and stores 1.
  EXPECT_EQ(Config()["autorun"].integer, 0);
  EXPECT_THAT(sim.debug.lines, testing::Contains("DeleteRun"));
  Click(*form->vxswtchSwitch7);
  EXPECT_EQ(sim.autostart.entry, sim.autostart.program_path);
  EXPECT_EQ(Config()["autorun"].integer, 1);

  sim.autostart.open_fails = true;
  Click(*form->vxswtchSwitch7);
  EXPECT_EQ(Config()["autorun"].integer, 0) << "stored even when the entry cannot change";
}

TEST_F(Form1Test, AnEntryThatCannotBeWrittenIsLoggedAtStartAndShownWhenTheSwitchIsTurnedOn) {
  const std::string reason = "Tavimora cannot start at login from where it is now";
  // The failure reason is only written to the debug lines at start. It reaches sim.errors.shown
  // only when the user turns the switch back on.
  sim.autostart.set_fails = reason;
  Start();
  EXPECT_THAT(sim.debug.lines, testing::Contains(reason)) << "the start adds the entry itself";
  EXPECT_THAT(sim.errors.shown, testing::IsEmpty()) << "nobody asked for it yet";
  form->ShowPanelRequest();
  form->Image9Click();
  Click(*form->vxswtchSwitch7);  // off
  Click(*form->vxswtchSwitch7);  // on again: it does not take effect
  EXPECT_THAT(sim.errors.shown, testing::ElementsAre(reason));
  EXPECT_EQ(Config()["autorun"].integer, 1) << "the choice is kept all the same";
}

TEST_F(Form1Test, TheExitTextRestoresTheCapturedRampAndEndsWithStatusZero) {
  SavePos(80);
  Start();
  // Exits partway through the fade-in. The identity ramp must still come back, and every upload
  // sent must have finished before exit status 0 is set.
  Advance(100);  // in the middle of the fade-in
  form->ShowPanelRequest();
  form->Image9Click();
  Click(*form->vxtxtText10);
  EXPECT_EQ(sim.gamma.ramp, IdentityRamp());
  EXPECT_EQ(sim.gamma.finished_uploads, sim.gamma.sent_uploads) << "taken before the end";
  EXPECT_EQ(sim.process.exit_status, 0);
}

}  // namespace
}  // namespace tavimora
