// Commands of a later start and the global hotkeys act as the matching mouse action does: the
// same state, ramps, level display, saved level and debug lines.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/hotkey_text.h"
#include "filter/gamma_table.h"
#include "filter/level_conversions.h"
#include "form1_fixture.h"
#include "platform/sim/sim_global_hotkeys.h"

namespace tavimora {
namespace {

using testing::ElementsAre;

// One program on its own in-memory platform.
struct Program {
  explicit Program(std::int32_t saved) {
    sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, saved, {}};
    CreateForms(sim.platform, forms);
    form = forms.form1.get();
    form->Show();
    form->GrabHotkeys(hotkeys);
    sim.clock.Advance(3000);  // the fade-in over, the level display hidden again
  }

  void ClickSwitch() {
    const auto& e = *form->vxmgImage6;
    const float x = e.SceneX() + e.Width() / 2;
    const float y = e.SceneY() + e.Height() / 2;
    form->dxScene1->MousePress(scene::MouseButton::Left, x, y);
    form->dxScene1->MouseRelease(scene::MouseButton::Left, x, y);
  }
  void SlideMiniPanelOut() {
    const auto& window = *sim.windows.FindWindow("TavimoraForm");
    sim.windows.MoveCursor({window.left + 10, window.top + 100});
    const auto& ball = *form->Image1;
    form->dxScene1->MouseMove(ball.SceneX() + ball.Width() / 2, ball.SceneY() + ball.Height() / 2);
    sim.clock.Advance(250);
  }
  // The dial on the open full panel turned to `dial` and released over it.
  void TurnDial(int dial) {
    form->ShowPanelRequest();
    sim.debug.lines.clear();
    form->TrackBar1->SetValue(static_cast<float>(dial));
    form->dxScene1->MouseRelease(scene::MouseButton::Left, 200, 130);
  }

  // The lines since the last look, but for the mouse's own position.
  std::vector<std::string> TakeLines() {
    auto lines = std::exchange(sim.debug.lines, {});
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("Click("); });
    return lines;
  }

  // Presses on a stepper and holds it for `ms`, then lets go.
  void HoldStepper(scene::Element& stepper, int ms) {
    const float x = stepper.SceneX() + stepper.Width() / 2;
    const float y = stepper.SceneY() + stepper.Height() / 2;
    form->dxScene1->MousePress(scene::MouseButton::Left, x, y);
    sim.clock.Advance(ms);
    form->dxScene1->MouseRelease(scene::MouseButton::Left, x, y);
  }
  // Holds a hotkey for `ms`, the keyboard repeating its press every 30 ms meanwhile.
  void HoldHotkey(std::string_view text, int ms) {
    const Hotkey hotkey = *ParseHotkey(text);
    EXPECT_TRUE(hotkeys.Press(hotkey)) << text << " was not taken";
    for (int held = 0; held < ms; held += 10) {
      sim.clock.Advance(10);
      if (held % 30 == 20) hotkeys.Press(hotkey);
    }
    hotkeys.Release(hotkey);
  }

  sim::SimPlatform sim;
  sim::SimGlobalHotkeys hotkeys;
  Forms forms;
  TForm1* form = nullptr;
};

// Every saved value, as text.
std::map<std::string, std::string> Saved(const sim::SimPlatform& sim) {
  std::map<std::string, std::string> saved;
  for (const auto& [path, key] : sim.settings.keys) {
    for (const auto& [name, value] : key) {
      saved[path + "|" + name] = std::to_string(static_cast<int>(value.type)) + "|" +
                                 std::to_string(value.integer) + "|" + value.text;
    }
  }
  return saved;
}

// What a person sees of the filter and what is kept of it.
void ExpectSameFilter(Program& by_mouse, Program& by_command) {
  TForm1& m = *by_mouse.form;
  TForm1& c = *by_command.form;
  EXPECT_EQ(c.Percent, m.Percent);
  EXPECT_EQ(c.FilterOn, m.FilterOn);
  EXPECT_EQ(c.FilterOnTimer->Enabled(), m.FilterOnTimer->Enabled());
  EXPECT_EQ(c.TrackBar1->Value(), m.TrackBar1->Value());
  EXPECT_EQ(c.vxtxtText1->GetText(), m.vxtxtText1->GetText());
  EXPECT_EQ(c.vxtxtText11->GetText(), m.vxtxtText11->GetText());
  EXPECT_EQ(c.vxmgImage6->GetPicture(), m.vxmgImage6->GetPicture());
  EXPECT_EQ(by_command.forms.form2->Image1->Visible(), by_mouse.forms.form2->Image1->Visible());
  EXPECT_EQ(by_command.forms.form2->Text1->GetText(), by_mouse.forms.form2->Text1->GetText());
  EXPECT_EQ(by_command.forms.form2->Text2->GetText(), by_mouse.forms.form2->Text2->GetText());
  EXPECT_EQ(by_command.sim.gamma.ramp, by_mouse.sim.gamma.ramp);
  EXPECT_EQ(by_command.sim.gamma.uploads.size(), by_mouse.sim.gamma.uploads.size());
  EXPECT_EQ(Saved(by_command.sim), Saved(by_mouse.sim));
  EXPECT_EQ(by_command.TakeLines(), by_mouse.TakeLines());
}

TEST(Form1Commands, EachCommandActsAsItsMouseAction) {
  struct Case {
    const char* name;
    std::int32_t saved;
    bool switched_off_first;
    std::function<void(Program&)> mouse;
    Command command;
  };
  const auto turn_dial_to = [](int level) {
    return [level](Program& p) { p.TurnDial(DialForLevel(level)); };
  };
  const auto click_switch = [](Program& p) { p.ClickSwitch(); };
  const Case cases[] = {
      {"--level 60", 20, false, turn_dial_to(60), {CommandKind::kLevel, 60}},
      {"--level 51", 20, false, turn_dial_to(51), {CommandKind::kLevel, 51}},
      {"--level 0", 40, false, turn_dial_to(0), {CommandKind::kLevel, 0}},
      {"--level 100", 40, false, turn_dial_to(100), {CommandKind::kLevel, 100}},
      {"--level 35 with the filter off", 20, true, turn_dial_to(35), {CommandKind::kLevel, 35}},
      {"--off", 55, false, click_switch, {CommandKind::kOff}},
      {"--on", 55, true, click_switch, {CommandKind::kOn}},
      {"--toggle when on", 55, false, click_switch, {CommandKind::kToggle}},
      {"--toggle when off", 55, true, click_switch, {CommandKind::kToggle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program by_mouse(c.saved);
    Program by_command(c.saved);
    for (Program* p : {&by_mouse, &by_command}) {
      p->SlideMiniPanelOut();
      if (c.switched_off_first) p->ClickSwitch();
      p->sim.clock.Advance(3000);
      p->sim.debug.lines.clear();
      p->sim.gamma.uploads.clear();
    }
    c.mouse(by_mouse);
    EXPECT_EQ(by_command.form->HandleCommand(c.command), "");
    ExpectSameFilter(by_mouse, by_command);
    // And as time goes on: the fade-in of a switch turned on, the level display hidden.
    by_mouse.sim.clock.Advance(3000);
    by_command.sim.clock.Advance(3000);
    ExpectSameFilter(by_mouse, by_command);
  }
}

TEST(Form1Commands, CommandsThatNeedNoChangeChangeNothing) {
  const struct {
    const char* name;
    bool switched_off_first;
    Command command;
  } cases[] = {
      {"--on when on", false, {CommandKind::kOn}},
      {"--off when off", true, {CommandKind::kOff}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(40);
    p.SlideMiniPanelOut();
    if (c.switched_off_first) p.ClickSwitch();
    p.sim.clock.Advance(3000);
    p.sim.debug.lines.clear();
    p.sim.gamma.uploads.clear();
    const auto settings = Saved(p.sim);
    EXPECT_EQ(p.form->HandleCommand(c.command), "");
    p.sim.clock.Advance(3000);
    EXPECT_TRUE(p.sim.debug.lines.empty());
    EXPECT_TRUE(p.sim.gamma.uploads.empty());
    EXPECT_EQ(Saved(p.sim), settings);
  }
}

// The dial cannot be turned to where it already is, yet the level asked for must be on the
// screen: the filter comes on at that level, as the dial turns it on.
TEST(Form1Commands, TheLevelTheDialAlreadyShowsSwitchesTheFilterBackOn) {
  Program p(35);
  p.SlideMiniPanelOut();
  p.ClickSwitch();
  p.sim.clock.Advance(3000);
  ASSERT_EQ(p.form->TrackBar1->Value(), DialForLevel(35));
  ASSERT_EQ(p.sim.gamma.ramp, IdentityRamp());
  p.sim.debug.lines.clear();
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kLevel, 35}), "");
  EXPECT_TRUE(p.form->FilterOn);
  EXPECT_EQ(p.form->vxmgImage6->GetPicture(), p.form->vxmgImage8->GetPicture());
  EXPECT_EQ(p.sim.gamma.ramp, FilterRamp(IdentityRamp(), 35));
  EXPECT_THAT(p.TakeLines(), ElementsAre("per:35", "SavePercent:35"));
}

// A fade-in would go on setting its own levels over a command's: the command ends it, and the
// screen shows what was asked.
TEST(Form1Commands, ACommandDuringTheFadeInEndsIt) {
  const struct {
    const char* name;
    Command command;
    bool on;
    int level;  // on the screen; -1 for the display's own ramp
  } cases[] = {
      {"--level 70", {CommandKind::kLevel, 70}, true, 70},
      {"--off", {CommandKind::kOff}, false, -1},
      {"--toggle", {CommandKind::kToggle}, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimPlatform sim;
    sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 40, {}};
    Forms forms;
    CreateForms(sim.platform, forms);
    forms.form1->Show();
    sim.clock.Advance(100);  // the table built, the fade-in under way
    ASSERT_TRUE(forms.form1->FilterOnTimer->Enabled());
    EXPECT_EQ(forms.form1->HandleCommand(c.command), "");
    sim.clock.Advance(3000);
    EXPECT_FALSE(forms.form1->FilterOnTimer->Enabled());
    EXPECT_EQ(forms.form1->FilterOn, c.on);
    EXPECT_EQ(sim.gamma.ramp, c.level < 0 ? IdentityRamp() : FilterRamp(IdentityRamp(), c.level));
  }
}

TEST(Form1Commands, StatusSaysTheLevelAndTheSwitchAndChangesNothing) {
  Program p(45);
  p.sim.debug.lines.clear();
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kStatus}), "level=45\nfilter=on\nshown=1\n");
  p.SlideMiniPanelOut();
  p.ClickSwitch();
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kStatus}), "level=45\nfilter=off\nshown=1\n");
  p.form->HandleCommand({CommandKind::kLevel, 7});
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kStatus}), "level=7\nfilter=on\nshown=1\n");
}

// After the level and the switch, the names of the displays that show the level and of those
// the system refused, each list cut short where the answer would grow too long.
TEST(Form1Commands, StatusNamesTheDisplaysThatShowTheLevelAndThoseRefused) {
  Program p(45);
  p.sim.gamma.screens[sim::SimDisplayGamma::kPrimary].name = "DP-1";
  p.sim.gamma.Connect(2, IdentityRamp()).name = "HDMI-A-1";
  const Command status{CommandKind::kStatus};
  EXPECT_EQ(p.form->HandleCommand(status), "level=45\nfilter=on\nshown=DP-1,HDMI-A-1\n");
  p.sim.gamma.RefuseFromOutside(2);
  EXPECT_EQ(p.form->HandleCommand(status), "level=45\nfilter=on\nshown=DP-1\nrefused=HDMI-A-1\n");

  for (DisplayId id = 10; id < 30; ++id) {
    p.sim.gamma.Connect(id, IdentityRamp()).name =
        "a-display-with-a-long-name-" + std::to_string(id);
  }
  const std::string lines = *p.form->HandleCommand(status);
  const std::string shown =
      lines.substr(lines.find("shown="), lines.find("\nrefused=") - lines.find("shown="));
  EXPECT_LE(shown.size(), 200u);
  EXPECT_TRUE(shown.starts_with("shown=DP-1,a-display-with-a-long-name-10,")) << shown;
  EXPECT_TRUE(shown.ends_with(",...")) << shown;
  EXPECT_TRUE(lines.ends_with("\nrefused=HDMI-A-1\n")) << lines;
}

// A level that cannot be saved is set all the same and the error shown in its box, as the dial
// does: the command has acted, and the sender hears so rather than "not ready".
TEST(Form1Commands, ALevelThatCannotBeSavedIsSetAndTheErrorShown) {
  Program p(45);
  p.sim.settings.write_fails = true;
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kLevel, 60}), "");
  EXPECT_EQ(p.sim.errors.shown.size(), 1u);
  EXPECT_EQ(p.sim.gamma.ramp, FilterRamp(IdentityRamp(), 60));
  EXPECT_EQ(p.form->HandleCommand({CommandKind::kStatus}), "level=60\nfilter=on\nshown=1\n");
}

TEST(Form1Commands, NothingIsDoneBeforeTheStartUpIsOver) {
  sim::SimPlatform sim;
  Forms forms;
  CreateForms(sim.platform, forms);  // not shown yet
  EXPECT_EQ(forms.form1->HandleCommand({CommandKind::kLevel, 60}), std::nullopt);
  EXPECT_EQ(forms.form1->HandleCommand({CommandKind::kStatus}), std::nullopt);
  EXPECT_EQ(sim.settings.keys[kConfigKey].count("pos"), 0u);
}

// A stepping hotkey takes one step at its press, as a tap of a key means one, and held past
// the keyboard's delay it steps at the pace of the stepper: held for that delay and N ticks, it
// acts as the stepper held for N + 1 ticks. The level is saved a second after it is let go,
// where the stepper saves at once.
TEST(Form1Hotkeys, SteppingHotkeysActAsTheStepperHeld) {
  const struct {
    const char* hotkey;
    bool up;
    int ticks;
  } cases[] = {
      {"Ctrl+Alt+PageUp", true, 0},    {"Ctrl+Alt+PageUp", true, 7},
      {"Ctrl+Alt+PageDown", false, 0}, {"Ctrl+Alt+PageDown", false, 3},
      {"Ctrl+Alt+PageUp", true, 60},  // up to the end of the dial and on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hotkey) + " and " + std::to_string(c.ticks) + " ticks");
    Program by_mouse(50);
    Program by_hotkey(50);
    by_mouse.SlideMiniPanelOut();
    by_hotkey.SlideMiniPanelOut();
    for (Program* p : {&by_mouse, &by_hotkey}) {
      p->sim.debug.lines.clear();
      p->sim.gamma.uploads.clear();
    }
    by_mouse.HoldStepper(c.up ? *by_mouse.form->Image8 : *by_mouse.form->Image7,
                         (c.ticks + 1) * 10);
    by_hotkey.HoldHotkey(c.hotkey, TForm1::kHotkeyRepeatDelay + c.ticks * 10);
    EXPECT_EQ(by_hotkey.form->Percent, by_mouse.form->Percent);
    EXPECT_EQ(by_hotkey.sim.gamma.ramp, by_mouse.sim.gamma.ramp);
    EXPECT_EQ(by_hotkey.sim.settings.keys[kConfigKey]["pos"].integer, 50) << "not saved yet";
    by_hotkey.sim.clock.Advance(999);
    EXPECT_EQ(by_hotkey.sim.settings.keys[kConfigKey]["pos"].integer, 50) << "not saved yet";
    by_hotkey.sim.clock.Advance(1);
    by_mouse.sim.clock.Advance(1000 + TForm1::kHotkeyRepeatDelay - 10);
    ExpectSameFilter(by_mouse, by_hotkey);
  }
}

TEST(Form1Hotkeys, ATapStepsAndPressesInARowSaveOnce) {
  Program p(50);
  const Hotkey up = *ParseHotkey("Ctrl+Alt+PageUp");
  for (int i = 0; i < 3; ++i) {
    p.hotkeys.Press(up);
    p.sim.clock.Advance(30);  // a keyboard's tap
    p.hotkeys.Release(up);
    p.sim.clock.Advance(500);
  }
  EXPECT_EQ(p.form->TrackBar1->Value(), DialForLevel(50) + 15);
  EXPECT_EQ(p.sim.settings.keys[kConfigKey]["pos"].integer, 50) << "not saved between presses";
  p.sim.clock.Advance(500);
  EXPECT_EQ(p.sim.settings.keys[kConfigKey]["pos"].integer, static_cast<int>(p.form->Percent));
  EXPECT_EQ(p.form->Percent, DialToLevel(DialForLevel(50) + 15));
}

TEST(Form1Hotkeys, TheToggleHotkeyActsAsTheSwitchOncePerPress) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Program by_mouse(55);
    Program by_hotkey(55);
    for (Program* p : {&by_mouse, &by_hotkey}) {
      p->SlideMiniPanelOut();
      if (!on) p->ClickSwitch();
      p->sim.clock.Advance(3000);
      p->sim.debug.lines.clear();
      p->sim.gamma.uploads.clear();
    }
    by_mouse.ClickSwitch();
    by_mouse.sim.clock.Advance(100);
    by_hotkey.HoldHotkey("Ctrl+Alt+End", 100);  // repeats while held switch nothing more
    ExpectSameFilter(by_mouse, by_hotkey);
    by_mouse.sim.clock.Advance(3000);
    by_hotkey.sim.clock.Advance(3000);
    ExpectSameFilter(by_mouse, by_hotkey);
  }
}

TEST(Form1Hotkeys, TheSettingsNameTheCombinations) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    std::vector<std::string> taken;
    std::vector<std::string> lines;
  } cases[] = {
      {"defaults", {}, {"Ctrl+Alt+PageUp", "Ctrl+Alt+PageDown", "Ctrl+Alt+End"}, {}},
      {"others",
       {{"hotkey_up", "super+F9"}, {"hotkey_toggle", "Ctrl+Shift+Pause"}},
       {"Super+F9", "Ctrl+Alt+PageDown", "Ctrl+Shift+Pause"},
       {}},
      {"empty for none", {{"hotkey_up", ""}, {"hotkey_down", ""}}, {"Ctrl+Alt+End"}, {}},
      {"one that is no combination",
       {{"hotkey_down", "PageDown"}},
       {"Ctrl+Alt+PageUp", "Ctrl+Alt+End"},
       {"hotkey_down \"PageDown\" names no key combination and does nothing. Write it like "
        "\"Ctrl+Alt+PageDown\", or leave it empty for none."}},
      // One press must not both step and switch: the earlier setting keeps the combination.
      {"one combination twice",
       {{"hotkey_down", "Ctrl+Alt+PageUp"}, {"hotkey_toggle", "alt+ctrl+pgup"}},
       {"Ctrl+Alt+PageUp"},
       {"hotkey_down Ctrl+Alt+PageUp is hotkey_up's combination already and is skipped. Choose "
        "another combination in the settings.",
        "hotkey_toggle Ctrl+Alt+PageUp is hotkey_up's combination already and is skipped. Choose "
        "another combination in the settings."}},
      // Taken from the whole desktop, Shift and a key would steal a capital letter, or the key
      // itself, from every program the user types in.
      {"Shift alone",
       {{"hotkey_up", "Shift+A"}, {"hotkey_toggle", "shift+F5"}},
       {"Ctrl+Alt+PageDown"},
       {"hotkey_up Shift+A would take a key of typing from every other program and is skipped: a "
        "hotkey needs Ctrl, Alt or Super.",
        "hotkey_toggle Shift+F5 would take a key of typing from every other program and is "
        "skipped: a hotkey needs Ctrl, Alt or Super."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimPlatform sim;
    for (const auto& [name, text] : c.settings) {
      sim.settings.keys[kConfigKey][name] = {ValueType::String, 0, text};
    }
    sim::SimGlobalHotkeys hotkeys;
    Forms forms;
    CreateForms(sim.platform, forms);
    forms.form1->Show();
    sim.debug.lines.clear();
    forms.form1->GrabHotkeys(hotkeys);
    std::vector<std::string> taken;
    for (const auto& t : hotkeys.taken) taken.push_back(HotkeyText(t.combination));
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(sim.debug.lines, c.lines);
  }
}

// Taking them asks the window system, which the ball's first drawing does not wait for.
TEST(Form1Hotkeys, TakenWithTheRestOfTheStartUpAfterTheBallIsShown) {
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "asked once the start-up is complete" : "asked at the start");
    sim::SimPlatform sim;
    sim::SimGlobalHotkeys hotkeys;
    Forms forms;
    CreateForms(sim.platform, forms);
    forms.form1->Show();
    if (later) sim.clock.Advance(20);
    forms.form1->GrabHotkeysOnceStarted(hotkeys);
    if (!later) {
      EXPECT_TRUE(hotkeys.taken.empty());
      sim.clock.Advance(19);
      EXPECT_TRUE(hotkeys.taken.empty()) << "not before the start-up is complete";
      sim.clock.Advance(1);
    }
    EXPECT_EQ(hotkeys.taken.size(), 3u);
  }
}

TEST(Form1Hotkeys, ACombinationHeldElsewhereIsSaidOnceAndSkipped) {
  sim::SimPlatform sim;
  sim::SimGlobalHotkeys hotkeys;
  hotkeys.held_elsewhere = {*ParseHotkey("Ctrl+Alt+PageUp")};
  Forms forms;
  CreateForms(sim.platform, forms);
  forms.form1->Show();
  sim.debug.lines.clear();
  forms.form1->GrabHotkeys(hotkeys);
  EXPECT_THAT(sim.debug.lines,
              ElementsAre("hotkey_up Ctrl+Alt+PageUp cannot be used (another program holds it) "
                          "and is skipped. Choose another combination in the settings."));
  EXPECT_EQ(hotkeys.taken.size(), 2u);
  EXPECT_TRUE(sim.errors.shown.empty()) << "the program goes on";
}

// At 0 % every screen shows its own ramp again, whichever way the level got there: the capture,
// never the tint of the level shown before.
TEST(Form1LevelZero, EveryWayInShowsTheCapturedRamp) {
  const struct {
    const char* name;
    std::function<void(Program&)> to_zero;
  } cases[] = {
      {"the dial dragged to its start in one move",
       [](Program& p) { p.form->TrackBar1->SetValue(-135); }},
      {"the down stepper from level 2 (dial -128 to -133)",
       [](Program& p) {
         p.form->TrackBar1->SetValue(-128);
         p.HoldStepper(*p.form->Image7, 10);
       }},
      {"the down hotkey from level 2",
       [](Program& p) {
         p.form->TrackBar1->SetValue(-128);
         p.HoldHotkey("Ctrl+Alt+PageDown", 10);
       }},
      {"--level 0",
       [](Program& p) {
         p.form->HandleCommand({CommandKind::kLevel, 0});
       }},
      {"a fade-in to a saved 0 while the dial is turned to 80",
       [](Program& p) {
         p.ClickSwitch();
         p.sim.settings.keys[kConfigKey]["pos"].integer = 0;
         p.ClickSwitch();
         p.form->TrackBar1->SetValue(static_cast<float>(DialForLevel(80)));
         p.sim.clock.Advance(100);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(60);
    p.SlideMiniPanelOut();
    ASSERT_EQ(p.sim.gamma.ramp, FilterRamp(IdentityRamp(), 60));
    c.to_zero(p);
    EXPECT_TRUE(p.form->FilterOn) << "0 % of an active filter";
    EXPECT_EQ(p.sim.gamma.ramp, IdentityRamp()) << "the captured ramp";
    p.sim.clock.Advance(3000);
    EXPECT_EQ(p.sim.gamma.ramp, IdentityRamp());
  }
}

// The first position from the left that reads as each level, found by trying every one.
TEST(LevelConversions, DialForLevelIsTheFirstPositionThatReadsAsTheLevel) {
  for (int level = 0; level <= 100; ++level) {
    int first = -135;
    while (DialToLevel(first) != level) ++first;
    EXPECT_EQ(DialForLevel(level), first) << level;
  }
}

}  // namespace
}  // namespace tavimora
