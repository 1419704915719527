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
  EXPECT_EQ(sim.process.exit_status, 0);
}

}  // namespace
}  // namespace tavimora
