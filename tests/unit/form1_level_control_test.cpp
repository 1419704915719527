/*
 * Checks how dial positions and percentage levels convert into each other, and how the main form
 * applies a level. It covers the fade-in from the saved level and dragging the dial or holding a
 * stepper. It also covers saving on release, the filter switch, a screen connected while running,
 * and the exit. Each fixture test first saves a level, starts the form and finishes its fade-in
 * before driving the controls through the simulated platform.
 */
#include <limits>

#include "filter/gamma_table.h"
#include "filter/level_conversions.h"
#include "form1_fixture.h"

namespace tavimora {
namespace {

using testing::ElementsAre;

TEST(LevelConversions, FollowTheirTables) {
  const std::pair<int, int> dial_to_level[] = {{-135, 0}, {-133, 0}, {-132, 1}, {-108, 10},
                                               {-81, 20}, {-72, 23}, {-1, 49},  {0, 50},
                                               {1, 50},   {2, 50},   {134, 99}, {135, 100}};
  // The table's steps are uneven: dial -133 still reads level 0 and -132 reads 1, while each side
  // of 0 up to 2 reads 50.
  for (const auto& [dial, level] : dial_to_level) EXPECT_EQ(DialToLevel(dial), level) << dial;
  // Saved levels outside 0 to 100 reach the dial as well; past the 32-bit range it takes the
  // lowest value.
  constexpr int kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr int kHighest = std::numeric_limits<std::int32_t>::max();
  const std::pair<int, int> level_to_dial[] = {
      {0, -135},  {1, -132},    {10, -108},     {20, -81},           {23, -72},
      {50, 0},    {51, 2},      {55, 13},       {99, 132},           {100, 135},
      {-1, -137}, {1000, 2565}, {-1000, -2835}, {kHighest, kLowest}, {kLowest, kLowest}};
  // Level 23 gives dial -72, and -72 reads back as 23, matching the drag test below.
  for (const auto& [level, dial] : level_to_dial) EXPECT_EQ(LevelToDial(level), dial) << level;
  for (int level = 0; level <= 100; ++level) {
    // Only levels above 50 that are not a multiple of 10 come back one lower: level 51 gives dial
    // 2, which reads back as 50, while 60 survives.
    const bool round_trips = level <= 50 || level % 10 == 0;
    EXPECT_EQ(DialToLevel(LevelToDial(level)), round_trips ? level : level - 1) << level;
  }
}

// Ticks of 20 ms until the fade-in ends, last tick included, and the levels it set.
TEST_F(Form1Test, FadeInReachesTheSavedLevelInItsSteps) {
  struct Case {
    std::int32_t saved;
    int ticks;
  };
  for (const Case c : {Case{20, 22}, Case{39, 41}, Case{40, 22}, Case{50, 27}, Case{55, 29},
                       Case{100, 22}, Case{0, 2}}) {
    sim::SimPlatform platform;
    platform.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, c.saved, {}};
    TForm1 f(platform.platform);
    f.Show();  // the timers tick once the start-up is over
    int ticks = 0;
    // The 200-tick cap makes a timer that never stops fail on the count instead of looping
    // forever.
    while (f.FilterOnTimer->Enabled() && ticks < 200) {
      platform.clock.Advance(20);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << c.saved;
    // FadeLevel returns to 0 once the timer has been killed, whatever level the fade ended at.
    EXPECT_EQ(f.FadeLevel, 0);
    EXPECT_EQ(platform.debug.lines.back(), "FilterOnTimer has been killed!!!");
    // Level 0's ramp is the capture itself.
    EXPECT_EQ(platform.gamma.ramp, FilterRamp(IdentityRamp(), c.saved)) << c.saved;
  }
}

TEST_F(Form1Test, FadeInToALevelOutsideTheTableEndsAtTheNearestEnd) {
  // 150 lies past the table's top of 100, so the finished fade must equal the level-100 ramp.
  SavePos(150);
  Start();
  FinishFadeIn();
  EXPECT_FALSE(form->FilterOnTimer->Enabled());
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 100));
}

TEST_F(Form1Test, ASavedLevelOfTheWrongTypeIsReportedOnceAndEndsTheFadeIn) {
  SavePos(30);
  Start();
  // The stored value is swapped for a string after the start, so the fade-in's next read finds the
  // wrong type.
  Config()["pos"] = {ValueType::String, 0, "oops"};
  // A full second gives the timer many ticks to hit the bad value, yet only one error may be
  // shown.
  Advance(1000);
  EXPECT_EQ(sim.errors.shown.size(), 1u);
  EXPECT_FALSE(form->FilterOnTimer->Enabled());
}

TEST_F(Form1Test, DraggingTheDialShowsAndAppliesEachLevelWithoutSavingIt) {
  SavePos(20);
  Start();
  FinishFadeIn();
  // Dial -72 is level 23 by the table above, and the label, both texts and the ramp must all
  // follow it.
  form->TrackBar1->SetValue(-72);
  EXPECT_EQ(form->Percent, 23);
  EXPECT_EQ(form->ProgressBar1->Value(), -72);
  EXPECT_EQ(form->vxtxtText1->GetText(), "23%");
  EXPECT_EQ(form2->Text1->GetText(), "23%");
  EXPECT_EQ(form2->Text2->GetText(), "白天");
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 23));
  // The saved 20 stays because a drag alone never writes the key.
  EXPECT_EQ(Config()["pos"].integer, 20) << "nothing saved while dragging";

  // Down to 0 percent the display shows its own ramp again.
  form->TrackBar1->SetValue(-132);
  // -132 is still level 1, so only -135 brings the level to 0 and the identity ramp.
  form->TrackBar1->SetValue(-135);
  EXPECT_EQ(form->Percent, 0);
  EXPECT_EQ(sim.gamma.ramp, IdentityRamp());
}

TEST_F(Form1Test, AReleaseInsideTheDialRectangleOfTheOpenPanelSavesTheLevel) {
  SavePos(20);
  Start();
  FinishFadeIn();
  form->ShowPanelRequest();
  // Dial 0 is level 50, which is why each save below logs "per:50" and "SavePercent:50".
  form->TrackBar1->SetValue(0);
  // Clears the log so the later check sees only what the releases wrote.
  TakeLines();
  struct Case {
    int x, y;
    bool saves;
  };
  // The edges are 114, 116, 145 and 276, not 277: the dial's stored width is a hair under 163.
  for (const Case c : {Case{114, 130, false}, Case{276, 130, false}, Case{200, 116, false},
                       Case{200, 145, false}, Case{115, 117, true}, Case{275, 144, true}}) {
    // Erasing the key first lets the key's presence alone tell whether this release saved.
    Config().erase("pos");
    form->dxScene1MouseUp(scene::MouseButton::Right, c.x, c.y);
    EXPECT_EQ(Config().count("pos"), c.saves ? 1u : 0u) << c.x << "," << c.y;
  }
  EXPECT_THAT(TakeLines(),
              ElementsAre("Click(115,117) rect(114,116,276,145)", "per:50", "created key pos!!!",
                          "SavePercent:50", "Click(275,144) rect(114,116,276,145)", "per:50",
                          "created key pos!!!", "SavePercent:50"));
  // In the mini panel state the same release inside the rectangle neither saves nor logs.
  form->UiState = ui_state::kMiniPanel;
  form->dxScene1MouseUp(scene::MouseButton::Left, 200, 130);
  EXPECT_TRUE(TakeLines().empty()) << "only the open full panel saves";
}

TEST_F(Form1Test, LevelsThatCannotBeSavedAreToldOnceAndNeverLoggedAsSaved) {
  SavePos(20);
  sim.settings.open_fails = true;
  Start();
  FinishFadeIn();
  form->ShowPanelRequest();
  form->TrackBar1->SetValue(60);
  for (int release = 0; release < 3; ++release) {
    // Three releases on the open panel each try to save and fail, yet the error may reach the user
    // only once.
    form->dxScene1->MouseRelease(scene::MouseButton::Left, 200, 130);  // over the dial
  }
  SlideMiniPanelOut();
  Press(*form->Image8);
  Release(*form->Image8);

  EXPECT_THAT(sim.errors.shown, ElementsAre(testing::HasSubstr("access is refused")));
  const auto lines = TakeLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("access is refused") != std::string::npos;
                          }),
            1)
      << "once, not at every tick of the fade-in";
  EXPECT_THAT(lines, testing::Contains(testing::StartsWith("per:"))) << "the dial was released";
  // No release is logged as saved, since opening the settings key failed every time.
  EXPECT_THAT(lines, testing::Each(testing::Not(testing::StartsWith("SavePercent"))));
}

TEST_F(Form1Test, HoldingAStepperRepeatsEvery10MsAndItsReleaseSaves) {
  SavePos(20);
  Start();
  FinishFadeIn();
  SlideMiniPanelOut();
  Press(*form->Image8);
  // Dial -81 is level 20, and three 10 ms steps of +5 give -66, which the table reads as level 25.
  Advance(30);  // three steps of +5 from -81
  EXPECT_EQ(form->TrackBar1->Value(), -66);
  EXPECT_EQ(form->Percent, 25);
  // The label differs from level 23's because the dial's own change event updates it, not the
  // stepper.
  EXPECT_EQ(form2->Text2->GetText(), "傍晚") << "the dial's own change sets the label";
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 25));
  Release(*form->Image8);
  EXPECT_EQ(Config()["pos"].integer, 25);
  // After the release the repeat must have stopped, so 100 ms more leave the dial where it was.
  Advance(100);
  EXPECT_EQ(form->TrackBar1->Value(), -66) << "stopped at the release";
}

TEST_F(Form1Test, AStepperHeldAtTheEndKeepsRaisingTheChangeWithoutSettingARamp) {
  SavePos(0);
  Start();
  FinishFadeIn();
  SlideMiniPanelOut();
  Press(*form->Image7);
  // At level 0 the dial sits at its lowest end, so stepping down changes nothing and uploads no
  // ramp.
  Advance(100);
  EXPECT_EQ(form->TrackBar1->Value(), -135);
  EXPECT_TRUE(sim.gamma.uploads.empty());
  // The second form's image still shows, because the change event keeps being raised at the end.
  EXPECT_TRUE(form2->Image1->Visible());
  // Leaving the stepper with the button held stops the steps and saves nothing.
  form->Image7MouseLeave();
  Config().erase("pos");
  // Leaving with the button held cancels the repeat and the release's save, so the key stays
  // absent.
  Advance(100);
  EXPECT_EQ(Config().count("pos"), 0u);
}

TEST_F(Form1Test, TheFilterSwitchRestoresTheCaptureAndFadesBackIn) {
  SavePos(55);
  Start();
  FinishFadeIn();
  SlideMiniPanelOut();
  Click(*form->vxmgImage6);
  EXPECT_FALSE(form->FilterOn);
  EXPECT_EQ(sim.gamma.ramp, IdentityRamp());
  EXPECT_EQ(form->vxmgImage6->GetPicture(), form->vxmgImage7->GetPicture());
  EXPECT_EQ(form->Image2->GetPicture(), form->vxmgImage9->GetPicture());
  EXPECT_EQ(form->Image3->GetPicture(), form->vxmgImage16->GetPicture());
  EXPECT_EQ(form->vxtxtText11->GetText(), "过滤  停止");

  Click(*form->vxmgImage6);
  EXPECT_TRUE(form->FilterOn);
  EXPECT_EQ(form->vxmgImage6->GetPicture(), form->vxmgImage8->GetPicture());
  EXPECT_EQ(form->vxtxtText11->GetText(), "过滤  开启");
  // Switching back on fades in again; 29 ticks of 20 ms are the count found for level 55 in the
  // fade-in test.
  Advance(29 * 20);
  EXPECT_FALSE(form->FilterOnTimer->Enabled());
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 55));
}

TEST_F(Form1Test, AScreenPluggedInWhileRunningGetsTheLevelAndTheExitRestoresIt) {
  SavePos(55);
  Start();
  FinishFadeIn();
  const GammaRamp own = FilterRamp(IdentityRamp(), 3);
  sim.gamma.Connect(2, own);
  // The new screen gets the filter applied to its own ramp, not to the identity ramp.
  EXPECT_EQ(sim.gamma.screens.at(2).ramp, FilterRamp(own, 55));
  // The exit gives each screen back its own ramp: screen 2 its level-3 ramp and the primary screen
  // the identity ramp.
  form->vxtxtText10Click();
  EXPECT_EQ(sim.gamma.screens.at(2).ramp, own);
  EXPECT_EQ(sim.gamma.ramp, IdentityRamp());
}

TEST_F(Form1Test, SwitchingOffDuringTheFadeInLeavesItRunningToTheEnd) {
  SavePos(40);
  Start();
  Advance(100);
  SlideMiniPanelOut();
  // Switching off 100 ms into the fade-in does not stop the timer.
  Click(*form->vxmgImage6);
  FinishFadeIn();
  EXPECT_FALSE(form->FilterOn);
  // The fade still ends on the level-40 ramp even though FilterOn is false.
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 40));
}

TEST_F(Form1Test, TheDialSwitchesTheFilterBackOnWithoutAFade) {
  SavePos(30);
  Start();
  FinishFadeIn();
  SlideMiniPanelOut();
  Click(*form->vxmgImage6);
  // Moving the dial while off turns the filter back on at once at level 50, with no fade timer
  // started.
  form->TrackBar1->SetValue(0);
  EXPECT_TRUE(form->FilterOn);
  EXPECT_FALSE(form->FilterOnTimer->Enabled());
  EXPECT_EQ(form->vxmgImage6->GetPicture(), form->vxmgImage8->GetPicture());
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 50));
}

}  // namespace
}  // namespace tavimora
