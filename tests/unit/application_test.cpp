#include "app/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filter/gamma_table.h"
#include "platform/sim/sim_platform.h"

namespace tavimora {
namespace {

// An instance guard that is told whether another instance runs, and records what is asked.
class FakeInstanceGuard : public InstanceGuard {
 public:
  bool TryBecomeFirst() override { return first; }
  RequestReply SendRequest(std::string_view line) override {
    requests.emplace_back(line);
    if (!answer) return {};
    return {RequestReply::Fate::kAnswered, *answer};
  }
  void Listen(std::function<std::string(std::string_view)> on_request) override {
    if (listen_fails) throw std::runtime_error("cannot listen for a second start");
    request_listener = std::move(on_request);
  }

  // A later start without options, as it reaches the first.
  void ShowPanelRequest() const { EXPECT_EQ(request_listener("show"), "ok\n"); }

  bool first = true;
  bool listen_fails = false;
  std::vector<std::string> requests;
  std::optional<std::string> answer;  // what the first instance answers, if it does
  std::function<std::string(std::string_view)> request_listener;
};

// Whatever came of it, a plain second start ends quietly with 0, as it always has.
TEST(Application, ASecondStartOnlyAsksTheFirstToOpenItsPanel) {
  for (const std::optional<std::string> answer :
       {std::optional<std::string>("ok\n"), std::optional<std::string>("refused\n"),
        std::optional<std::string>()}) {
    sim::SimPlatform sim;
    FakeInstanceGuard guard;
    guard.first = false;
    guard.answer = answer;
    Application application(sim.platform, guard);
    EXPECT_FALSE(application.Start());
    EXPECT_THAT(guard.requests, testing::ElementsAre("show"));
    EXPECT_EQ(application.Outcome().status, 0) << answer.value_or("no answer");
    EXPECT_EQ(application.Outcome().out + application.Outcome().err, "");
    EXPECT_TRUE(sim.windows.windows.empty()) << "no window";
    EXPECT_TRUE(sim.settings.keys.empty()) << "no settings touched";
    EXPECT_EQ(sim.gamma.reads, 0) << "the display's ramp is left alone";
  }
}

TEST(Application, TheFirstStartShowsTheBallAndAnswersRequestsWithTheFullPanel) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  Application application(sim.platform, guard);
  ASSERT_TRUE(application.Start());
  ASSERT_NE(application.Form1(), nullptr);
  EXPECT_TRUE(application.Form1()->Visible());
  EXPECT_NE(sim.windows.FindWindow("Form2"), nullptr);
  ASSERT_TRUE(guard.request_listener);
  guard.ShowPanelRequest();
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
  EXPECT_EQ(sim.errors.waits, 1) << "the process ended before its box was read";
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
      if (guard.request_listener) guard.ShowPanelRequest();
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
  guard.ShowPanelRequest();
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

// A later start with a command hands it to the first instance and ends as the answer says;
// one without an option keeps asking for the full panel.
TEST(Application, ASecondStartHandsItsCommandToTheFirst) {
  const struct {
    Command command;
    std::optional<std::string> answer;
    const char* request;
    int status;
    const char* out;
  } cases[] = {
      {{CommandKind::kLevel, 60}, "ok\n", "level 60", 0, ""},
      {{CommandKind::kOff}, "ok\n", "off", 0, ""},
      {{CommandKind::kStatus}, "ok\nlevel=20\nfilter=on\n", "status", 0, "level=20\nfilter=on\n"},
      {{CommandKind::kStatus}, std::nullopt, "status", 3, "Tavimora 没有在运行。\n"},
      {{CommandKind::kToggle}, std::nullopt, "toggle", 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    sim::SimPlatform sim;
    FakeInstanceGuard guard;
    guard.first = false;
    guard.answer = c.answer;
    Application application(sim.platform, guard, c.command);
    EXPECT_FALSE(application.Start());
    EXPECT_THAT(guard.requests, testing::ElementsAre(c.request));
    EXPECT_EQ(application.Outcome().status, c.status);
    EXPECT_EQ(application.Outcome().out, c.out);
    EXPECT_TRUE(sim.windows.windows.empty()) << "no window";
    EXPECT_TRUE(sim.settings.keys.empty()) << "no settings touched";
  }
}

TEST(Application, StatusWithoutARunningInstanceSaysSoAndStartsNothing) {
  sim::SimPlatform sim;
  FakeInstanceGuard guard;
  Application application(sim.platform, guard, {CommandKind::kStatus});
  EXPECT_FALSE(application.Start());
  EXPECT_EQ(application.Outcome().status, 3);
  EXPECT_EQ(application.Outcome().out, "Tavimora 没有在运行。\n");
  EXPECT_TRUE(sim.windows.windows.empty());
  EXPECT_EQ(sim.gamma.reads, 0);
}

// Without a running instance the command starts the program, which acts on it once it is up.
TEST(Application, TheFirstStartActsOnItsCommandOnceUp) {
  const struct {
    Command command;
    bool on;
    int level;  // on the screen at the end; -1 for the display's own ramp
    int saved;
  } cases[] = {
      {{CommandKind::kLevel, 60}, true, 60, 60},
      {{CommandKind::kOn}, true, 20, 20},
      {{CommandKind::kOff}, false, -1, 20},
      {{CommandKind::kToggle}, false, -1, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(RequestText(c.command));
    sim::SimPlatform sim;
    sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 20, {}};
    FakeInstanceGuard guard;
    Application application(sim.platform, guard, c.command);
    ASSERT_TRUE(application.Start());
    sim.clock.Advance(3000);
    EXPECT_EQ(application.Form1()->FilterOn, c.on);
    EXPECT_EQ(sim.gamma.ramp, c.level < 0 ? IdentityRamp() : FilterRamp(IdentityRamp(), c.level));
    EXPECT_EQ(sim.settings.keys[kConfigKey]["pos"].integer, c.saved);
  }
}

// Requests come from another process: only the program's own lines are acted on.
TEST(Application, TheFirstAnswersRequestsOfLaterStarts) {
  sim::SimPlatform sim;
  sim.settings.keys[kConfigKey]["pos"] = {ValueType::Dword, 20, {}};
  FakeInstanceGuard guard;
  Application application(sim.platform, guard);
  ASSERT_TRUE(application.Start());
  sim.clock.Advance(3000);
  ASSERT_TRUE(guard.request_listener);
  EXPECT_EQ(guard.request_listener("status"), "ok\nlevel=20\nfilter=on\nshown=1\n");
  EXPECT_EQ(guard.request_listener("level 60"), "ok\n");
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 60));
  for (const char* bad : {"level 140", "level x", "LEVEL 5", "", "show ", "Show", "off;rm"}) {
    EXPECT_EQ(guard.request_listener(bad), "refused\n") << bad;
  }
  EXPECT_EQ(guard.request_listener("status"), "ok\nlevel=60\nfilter=on\nshown=1\n");
  EXPECT_EQ(sim.settings.keys[kConfigKey]["pos"].integer, 60);
  EXPECT_EQ(application.Form1()->UiState, ui_state::kResting) << "no panel opened";
}

}  // namespace
}  // namespace tavimora
