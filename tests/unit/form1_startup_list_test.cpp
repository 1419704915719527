// Windows keeps the user's own on or off for every start-up program (Task Manager, Settings)
// beside the program's entry; the start-at-login switch follows the user's choice there.
#include "form1_fixture.h"

namespace tavimora {
namespace {

class StartupListTest : public Form1Test {
 protected:
  void OpenCard() {
    form->ShowPanelRequest();
    form->Image9Click();
  }
};

TEST_F(StartupListTest, TheSwitchShowsOffWhenTheUserTurnedTheProgramOffInTheSystemList) {
  const struct {
    const char* what;
    std::optional<std::int32_t> autorun;  // nullopt: never chosen in the program
    std::optional<bool> user_choice;
    bool checked;
  } cases[] = {
      {"never chosen anywhere", std::nullopt, std::nullopt, true},
      {"never chosen here, off in the list", std::nullopt, false, false},
      {"on here, on in the list", 1, true, true},
      {"on here, off in the list", 1, false, false},
      {"on here, not in the list", 1, std::nullopt, true},
      {"off here, on in the list", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimPlatform fresh;
    if (c.autorun) {
      fresh.settings.keys[kConfigKey]["autorun"] = {ValueType::Dword, *c.autorun, {}};
    }
    fresh.autostart.user_choice = c.user_choice;
    Forms fresh_forms;
    CreateForms(fresh.platform, fresh_forms);
    fresh_forms.form1->Show();
    EXPECT_EQ(fresh_forms.form1->vxswtchSwitch7->Checked(), c.checked);
    // Showing the switch is no choice of the user's: the list stays as the user left it.
    EXPECT_EQ(fresh.autostart.user_choice, c.user_choice);
    EXPECT_EQ(fresh.autostart.marked_on, 0);
  }
}

TEST_F(StartupListTest, TheDefaultEntryLeavesTheUsersOffInTheListAlone) {
  sim.autostart.user_choice = false;
  Start();
  EXPECT_TRUE(sim.autostart.entry) << "no stored choice: the entry is added at start";
  EXPECT_EQ(sim.autostart.user_choice, false);
  EXPECT_FALSE(form->vxswtchSwitch7->Checked());
  EXPECT_THAT(sim.debug.lines,
              testing::Contains("start at login is turned off in the system's start-up list"));
  // Nor does a later show of the window.
  sim.windows.ActivateOther({0, 0, 1920, 1080});
  Advance(500);
  sim.windows.ActivateNone();
  Advance(500);
  EXPECT_EQ(sim.autostart.user_choice, false);
}

TEST_F(StartupListTest, TurningTheSwitchOnMarksTheProgramOnInTheListToo) {
  sim.autostart.user_choice = false;
  Start();
  OpenCard();
  ASSERT_FALSE(form->vxswtchSwitch7->Checked());
  Click(*form->vxswtchSwitch7);  // on
  EXPECT_EQ(sim.autostart.entry, sim.autostart.program_path);
  EXPECT_EQ(sim.autostart.user_choice, true);
  EXPECT_EQ(sim.autostart.marked_on, 1);
  EXPECT_EQ(Config()["autorun"].integer, 1);
  Click(*form->vxswtchSwitch7);  // off: the entry goes, the list is not the program's to mark
  EXPECT_FALSE(sim.autostart.entry);
  EXPECT_EQ(sim.autostart.marked_on, 1);
}

TEST_F(StartupListTest, AnEntryThatCannotBeWrittenIsNotMarkedOn) {
  sim.autostart.user_choice = false;
  sim.autostart.set_fails = "Tavimora cannot start at login from where it is now";
  Start();
  OpenCard();
  Click(*form->vxswtchSwitch7);  // on
  EXPECT_EQ(sim.autostart.marked_on, 0);
  EXPECT_EQ(sim.autostart.user_choice, false);
}

}  // namespace
}  // namespace tavimora
