#include <algorithm>

#include "app/hotkey_text.h"
#include "filter/gamma_table.h"
#include "filter/ramp_precision.h"
#include "form1_fixture.h"
#include "platform/sim/sim_global_hotkeys.h"

namespace tavimora {
namespace {

using testing::ElementsAre;

TEST_F(Form1Test, FirstStartLogsTheSequenceInOrder) {
  sim.settings.keys.clear();
  Start();
  EXPECT_THAT(TakeLines(),
              ElementsAre("FormCreate Left=1890", "show float window",
                          "LoadPercent pos not exist!!!", "formcreate..degree:20",
                          "formcreate..LoadPercent:20", "LoadPercent pos not exist!!!",
                          "formshow..degree:20", "temp:20.000000", "temp1:54.000000", "value:-81",
                          // the launch reports; no server is set, so no request goes out
                          "GetRegUid uid not exist!!!", "created key uid!!!",
                          "GetRegVersion version not exist!!!", "install for the first time",
                          "GetRegUid:00000001-0000-0000-0000-000000000000",
                          "created key currentversion!!!", "GetRegAutoRun autorun not exist!!!",
                          sim.autostart.program_path, "ERROR_SUCCESS"));
  EXPECT_EQ(form->TrackBar1->Value(), -81);
  EXPECT_EQ(form->ProgressBar1->Value(), -81);
  EXPECT_TRUE(form->vxswtchSwitch7->Checked());
  EXPECT_EQ(form->FirstShowDone, 1);
  EXPECT_FALSE(form->SuppressDialChange);

  // Once the loop runs: the slide back that rests the ball, then the fade-in to 20.
  Advance(20);
  EXPECT_THAT(TakeLines(), ElementsAre("timer..left=1890", "timer: show float window",
                                       "LoadPercent pos not exist!!!", "degree:20"));
  EXPECT_EQ(Left(), 1890);
  EXPECT_EQ(Top(), 270);
}

// The ball comes first: the display's ramp is read, the table built and the tray icon made
// right after the first show, by the time the fade-in takes its first step.
TEST_F(Form1Test, TheBallIsShownBeforeTheTableAndTheTrayIcon) {
  SavePos(20);
  Start();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(sim.gamma.reads, 0);
  EXPECT_EQ(form->TrayIcon1, nullptr);
  Advance(20);
  EXPECT_EQ(sim.gamma.reads, 1);
  EXPECT_NE(form->TrayIcon1, nullptr);

  // A level set before the rest of the start has run is set once the table is built (the
  // window may take longer to show than the fade-in's first step); the exit then has nothing
  // to set back, and the level it came after is dropped.
  for (const bool exit_after_level : {false, true}) {
    sim::SimPlatform platform;
    Forms program;
    CreateForms(platform.platform, program);
    program.form1->Show();
    program.form1->ApplyFilterLevel(30);
    if (exit_after_level) program.form1->RestoreGamma();
    EXPECT_EQ(platform.gamma.reads, 0);
    EXPECT_TRUE(platform.gamma.uploads.empty());
    platform.clock.Advance(20);
    if (exit_after_level) {
      EXPECT_EQ(platform.gamma.reads, 1) << "the capture alone";
      EXPECT_TRUE(platform.gamma.uploads.empty());
    } else {
      // The probe that tells the display's precision comes before the first level, and each
      // is read back; the fade-in's first step, level 0, follows.
      EXPECT_EQ(platform.gamma.uploads,
                (std::vector{PrecisionProbe(IdentityRamp()), FilterRamp(IdentityRamp(), 30),
                             IdentityRamp()}));
      EXPECT_EQ(platform.gamma.reads, 4);
    }
  }
}

TEST_F(Form1Test, WindowIsPlacedAtTheRightEdgeOfAnyScreen) {
  struct Case {
    int width, height, left, top;
  };
  for (const Case c :
       {Case{1920, 1080, 1890, 270}, Case{1366, 768, 1336, 192}, Case{1680, 1050, 1650, 262}}) {
    sim::SimPlatform platform;
    platform.windows.screen_width = c.width;
    platform.windows.screen_height = c.height;
    TForm1 placed(platform.platform);
    EXPECT_EQ(placed.GetWindow().Left(), c.left) << c.width;
    EXPECT_EQ(placed.GetWindow().Top(), c.top) << c.height;
    EXPECT_EQ(placed.Image1->Y(), 82);
    EXPECT_EQ(placed.Layout1->X(), 0);
    EXPECT_EQ(placed.Layout2->Y(), 0);
    EXPECT_EQ(placed.vxlytLayout4->X(), 113);
  }
}

TEST_F(Form1Test, SavedLevelPlacesTheDialAtTheFirstShowWithoutApplyingIt) {
  struct Case {
    std::int32_t level, dial;
    const char* text;
  };
  for (const Case c :
       {Case{0, -135, "0%"}, Case{20, -81, "20%"}, Case{51, 2, "51%"}, Case{100, 135, "100%"}}) {
    sim::SimPlatform platform;
    platform.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, c.level, {}};
    Forms program;
    CreateForms(platform.platform, program);
    TForm1& placed = *program.form1;
    placed.Show();
    EXPECT_EQ(placed.TrackBar1->Value(), c.dial) << c.level;
    EXPECT_EQ(placed.Percent, c.level) << "the dial's own reading is not taken at start";
    EXPECT_EQ(placed.vxtxtText1->GetText(), c.text);
    EXPECT_FALSE(program.form2->Image1->Visible()) << "no level display at start";
    EXPECT_TRUE(platform.gamma.uploads.empty());
  }
}

TEST_F(Form1Test, ALaterShowPutsTheDialBackAndRunsItsChangeHandling) {
  SavePos(40);
  Start();
  FinishFadeIn();
  form->TrackBar1->SetValue(100);  // moved, not saved
  form->Hide();
  TakeLines();
  const auto uploads = sim.gamma.uploads.size();
  form->Show();
  EXPECT_EQ(form->TrackBar1->Value(), -27);
  EXPECT_EQ(form->Percent, 40);
  EXPECT_TRUE(form2->Image1->Visible());
  EXPECT_EQ(sim.gamma.uploads.size(), uploads + 1);
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 40));
  EXPECT_THAT(TakeLines(), testing::Not(testing::Contains("GetRegAutoRun:1")))
      << "the one-time part runs once";
}

TEST_F(Form1Test, AnErrorInFormCreateIsShownAndSkipsTheRest) {
  Config()["pos"] = {ValueType::String, 0, "35"};
  Start();
  ASSERT_FALSE(sim.errors.shown.empty());
  EXPECT_THAT(sim.errors.shown[0], testing::HasSubstr("'pos'"));
  EXPECT_FALSE(form->FilterOnTimer->Enabled()) << "the fade-in was never started";
  Advance(20);
  EXPECT_EQ(sim.gamma.reads, 1) << "the steps before the failing one ran";
  EXPECT_TRUE(form->Visible()) << "the window is shown all the same";
}

// Smart adjustment and the hotkeys written wrongly by hand cost only themselves: no box, the
// start runs to its end as without them (the update check included), and the other hotkeys
// are taken.
TEST(Form1Start, AMistypedSettingOfTheProgramsOwnStopsNothing) {
  sim::SimPlatform clean;
  Forms clean_forms;
  CreateForms(clean.platform, clean_forms);
  clean_forms.form1->Show();

  sim::SimPlatform sim;
  sim::SimGlobalHotkeys hotkeys;  // outlives the program's grabs
  auto& config = sim.settings.keys[kConfigKey];
  config["smart"] = {ValueType::String, 0, "1"};
  config["hotkey_up"] = {ValueType::Dword, 1, {}};
  Forms forms;
  CreateForms(sim.platform, forms);
  forms.form1->Show();
  forms.form1->GrabHotkeys(hotkeys);

  EXPECT_TRUE(sim.errors.shown.empty());
  EXPECT_FALSE(forms.form1->vxswtchSwitchSmart->Checked());
  EXPECT_EQ(sim.worker.started, clean.worker.started) << "the rest of the start ran";
  std::vector<std::string> taken;
  for (const auto& t : hotkeys.taken) taken.push_back(HotkeyText(t.combination));
  EXPECT_THAT(taken, ElementsAre("Ctrl+Alt+PageUp", "Ctrl+Alt+PageDown", "Ctrl+Alt+End"));
  EXPECT_EQ(std::count_if(sim.debug.lines.begin(), sim.debug.lines.end(),
                          [](const std::string& line) {
                            return line.starts_with("smart is ignored") ||
                                   line.starts_with("hotkey_up is ignored");
                          }),
            2);
}

}  // namespace
}  // namespace tavimora
