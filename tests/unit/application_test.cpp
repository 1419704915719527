#include "app/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "filter/gamma_table.h"
#include "platform/sim/sim_platform.h"

namespace tavimora {
namespace {

// An instance guard that is told whether another instance runs, and records what is asked.
class FakeInstanceGuard : public InstanceGuard {
 public:
  bool TryBecomeFirst() override { return first; }
  void SendShowPanel() override { ++sent; }
  void Listen(std::function<void()> on_show_panel) override {
    if (listen_fails) throw std::runtime_error("cannot listen for a second start");
    listener = on_show_panel;
  }

  bool first = true;
  bool listen_fails = false;
  int sent = 0;
  std::function<void()> listener;
};

TEST(Application, ASecondStartOnlyAsksTheFirstToOpenItsPanel) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  guard.first = false;
  Application application(sim.platform, guard);
  EXPECT_FALSE(application.Start());
  EXPECT_EQ(guard.sent, 1);
  EXPECT_TRUE(sim.windows.windows.empty()) << "no window";
  EXPECT_TRUE(sim.settings.keys.empty()) << "no settings touched";
  EXPECT_EQ(sim.gamma.reads, 0) << "the display's ramp is left alone";
}

TEST(Application, TheFirstStartShowsTheBallAndAnswersRequestsWithTheFullPanel) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  Application application(sim.platform, guard);
  ASSERT_TRUE(application.Start());
  ASSERT_NE(application.Form1(), nullptr);
  EXPECT_TRUE(application.Form1()->Visible());
  EXPECT_NE(sim.windows.FindWindow("Form2"), nullptr);
  ASSERT_TRUE(guard.listener);
  guard.listener();
  EXPECT_EQ(application.Form1()->UiState, ui_state::kFullPanel);
  EXPECT_TRUE(application.Form1()->Layout2->Visible());
}

TEST(Application, AnErrorThatStopsTheCreationOfTheWindowsIsShownAndEndsTheProcess) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  guard.listen_fails = true;
  Application application(sim.platform, guard);
  EXPECT_FALSE(application.Start()) << "no windowless process that holds the lock";
  EXPECT_THAT(sim.errors.shown, testing::ElementsAre("cannot listen for a second start"));
  EXPECT_EQ(sim.gamma.uploads.size(), 0u);
}

// An error box of the start-up runs the event loop while it waits for the user: the timers
// come due and a second start knocks. None of it may run into the unfinished start.
TEST(Application, NothingRunsIntoTheStartWhileOneOfItsErrorBoxesWaits) {
  struct Case {
    const char* value;  // stored with the wrong type
    std::size_t boxes;
  };
  // A wrong pos stops FormCreate and FormShow; a wrong autorun stops FormShow after the
  // launch reports, while the fade-in is under way.
  for (const Case c : {Case{"pos", 2}, Case{"autorun", 1}}) {
    sim::SimPlatform sim;
    sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 70, {}};
    sim.settings.keys[kConfigKey][c.value] = {ValueType::String, 0, "70"};
    FakeInstanceGuard guard;
    std::vector<std::string> ran_meanwhile;
    bool waiting = false;
    sim.errors.while_shown = [&] {
      if (std::exchange(waiting, true)) return;  // a box over a box: one loop is enough
      const std::size_t lines = sim.debug.lines.size();
      sim.clock.Advance(1000);
      if (guard.listener) guard.listener();
      ran_meanwhile.insert(ran_meanwhile.end(), sim.debug.lines.begin() + lines,
                           sim.debug.lines.end());
      EXPECT_FALSE(sim.windows.FindWindow("TavimoraForm")->visible) << c.value;
      EXPECT_TRUE(sim.gamma.uploads.empty()) << c.value << ": the screen is not dimmed yet";
      waiting = false;
    };
    Application application(sim.platform, guard);
    ASSERT_TRUE(application.Start());
    EXPECT_EQ(sim.errors.shown.size(), c.boxes) << c.value;
    EXPECT_THAT(ran_meanwhile, testing::IsEmpty()) << c.value;
    EXPECT_TRUE(application.Form1()->Visible());
    EXPECT_EQ(application.Form1()->UiState, ui_state::kResting) << c.value << ": no panel opened meanwhile";
    sim.errors.while_shown = nullptr;
    sim.clock.Advance(2000);  // and once the start is over, the program runs
    EXPECT_FALSE(application.Form1()->FilterOnTimer->Enabled()) << c.value;
  }
}

TEST(Application, RunsWithoutANotificationArea) {
  sim::SimPlatform sim;
  sim.windows.tray_available = false;
  FakeInstanceGuard guard;
  Application application(sim.platform, guard);
  ASSERT_TRUE(application.Start());
  EXPECT_EQ(application.Form1()->TrayIcon1, nullptr);
  EXPECT_TRUE(application.Form1()->Visible());
  guard.listener();
  EXPECT_EQ(application.Form1()->UiState, ui_state::kFullPanel);
}

TEST(Application, QuittingPutsTheCapturedRampBackAndEndsWithZero) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 70, {}};
  Application application(sim.platform, guard);
  application.Start();
  sim.clock.Advance(300);  // in the middle of the fade-in
  ASSERT_NE(sim.gamma.ramp, IdentityRamp());
  application.Quit();
  EXPECT_EQ(sim.gamma.ramp, IdentityRamp());
  EXPECT_EQ(sim.gamma.finished_uploads, sim.gamma.sent_uploads) << "taken before the end";
  EXPECT_EQ(sim.process.exit_status, 0);
}

}  // namespace
}  // namespace tavimora
