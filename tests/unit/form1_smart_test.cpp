// Smart adjustment on the virtual clock: the filter follows the sun at a fixed place. The
// sunrise and sunset times quoted come from PyEphem (the sun's centre 0.833° below the
// horizon), not from the program's own equations.
#include <algorithm>
#include <set>

#include "filter/gamma_table.h"
#include "form1_fixture.h"

namespace tavimora {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
// Beijing, 2026-03-20 12:00 at UTC+8.
constexpr double kBeijingLatitude = 39.9042;
constexpr double kBeijingLongitude = 116.4074;
constexpr std::int64_t kBeijingNoon = 1773979200;
// PyEphem: sunset 2026-03-20 18:25:55 and sunrise 2026-03-21 06:16:56, Beijing time.
constexpr std::int64_t kBeijingSunset = 1774002355;
constexpr std::int64_t kBeijingSunrise = 1774045016;
// The program's event lies within a minute of the reference: these moments are on its sides.
constexpr std::int64_t kMargin = kMinute;

// A session of its own with smart adjustment on at Tromsø and the saved level 40, for cases
// that each need a fresh start.
void SmartInTromso(sim::SimPlatform& session) {
  auto& config = session.settings.keys[kConfigKey];
  config["pos"] = {ValueType::Dword, 40, {}};
  config["smart"] = {ValueType::Dword, 1, {}};
  config["lat"] = {ValueType::String, 0, "69.6492"};
  config["lon"] = {ValueType::String, 0, "18.9553"};
}

class SmartTest : public Form1Test {
 protected:
  void SetUp() override {
    SavePos(40);
    sim.wall_clock.start = kBeijingNoon;
    sim.wall_clock.utc_offset = 8 * kHour;
  }
  void SmartOn() { Config()["smart"] = {ValueType::Dword, 1, {}}; }
  void SetPlace(double latitude, double longitude) {
    Config()["lat"] = {ValueType::String, 0, std::to_string(latitude)};
    Config()["lon"] = {ValueType::String, 0, std::to_string(longitude)};
  }
  void StartInBeijing() {
    SmartOn();
    SetPlace(kBeijingLatitude, kBeijingLongitude);
    Start();
  }
  std::int64_t Now() { return sim.wall_clock.Now(); }
  // Runs the virtual clock up to a calendar moment.
  void AdvanceTo(std::int64_t when) {
    ASSERT_GE(when, Now());
    sim.clock.Advance((when - Now()) * 1000);
  }
  // The filter level the display shows: 0 for its own ramp, -1 for no level of the table.
  int ShownLevel() {
    if (sim.gamma.ramp == IdentityRamp()) return 0;
    for (int level = 1; level <= 100; ++level) {
      if (sim.gamma.ramp == FilterRamp(IdentityRamp(), level)) return level;
    }
    return -1;
  }
  std::string Caption() { return form->vxtxtText11->GetText(); }
  std::string Tooltip() { return sim.windows.tray ? sim.windows.tray->tooltip : ""; }
  // The tooltip for the next event, which lies within a minute of the reference.
  static std::set<std::string> Tooltips(const char* word, const char* hour_minute_a,
                                        const char* hour_minute_b, const char* action) {
    return {std::string("Tavimora · ") + word + " " + hour_minute_a + " " + action,
            std::string("Tavimora · ") + word + " " + hour_minute_b + " " + action};
  }
};

TEST_F(SmartTest, AWholeDayAndNightFollowsTheSun) {
  StartInBeijing();
  Advance(2000);  // the start's rest: the tray icon is there
  // Noon: the filter is off, as after the filter switch's off action.
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_FALSE(form->FilterOn);
  EXPECT_EQ(Caption(), "过滤  停止");
  EXPECT_THAT(Tooltips("日落", "18:25", "18:26", "开始过滤"), Contains(Tooltip()));

  AdvanceTo(kBeijingSunset - kMargin);
  EXPECT_EQ(ShownLevel(), 0);
  TakeLines();
  // From sunset the level climbs in small steps to the saved 40 within about 30 minutes.
  std::vector<int> levels;
  while (Now() < kBeijingSunset + 32 * kMinute) {
    Advance(10000);
    levels.push_back(ShownLevel());
  }
  EXPECT_EQ(levels.back(), 40);
  EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
  EXPECT_THAT(levels, testing::Not(Contains(-1)));
  const auto steps = std::set<int>(levels.begin(), levels.end()).size();
  EXPECT_GE(steps, 30u) << "a fade of many small steps";
  EXPECT_EQ(Caption(), "过滤  开启");
  EXPECT_TRUE(form->FilterOn);
  const auto lines = TakeLines();
  EXPECT_THAT(lines, Contains("smart: fade in 20"));
  EXPECT_THAT(lines, Contains("smart: night, level 40"));
  EXPECT_THAT(Tooltips("日出", "06:16", "06:17", "停止过滤"), Contains(Tooltip()));

  // All night the level stays; from sunrise it falls to nothing.
  AdvanceTo(kBeijingSunrise - kMargin);
  EXPECT_EQ(ShownLevel(), 40);
  levels.clear();
  while (Now() < kBeijingSunrise + 32 * kMinute) {
    Advance(10000);
    levels.push_back(ShownLevel());
  }
  EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
  EXPECT_EQ(levels.back(), 0);
  EXPECT_EQ(Caption(), "过滤  停止");
  EXPECT_FALSE(form->FilterOn);
  EXPECT_THAT(TakeLines(), Contains("smart: day"));
  EXPECT_THAT(Tooltip(), HasSubstr("日落"));
}

// The fade out's step to 0 shows the display's own ramp, not the step before it.
TEST_F(SmartTest, TheFadeOutsStepToNothingShowsTheDisplaysOwnRamp) {
  StartInBeijing();
  AdvanceTo(kBeijingSunrise - kMargin);
  ASSERT_EQ(ShownLevel(), 40);
  TakeLines();
  bool reached_nothing = false;
  while (Now() < kBeijingSunrise + 32 * kMinute && !reached_nothing) {
    Advance(1000);
    const auto lines = TakeLines();
    reached_nothing = form->FilterOn && !lines.empty() && lines.back() == "smart: fade out 0";
  }
  ASSERT_TRUE(reached_nothing) << "no step to 0 while the filter is on";
  EXPECT_EQ(ShownLevel(), 0);
}

TEST_F(SmartTest, AtRestOneTimerWaitsForTheSunset) {
  StartInBeijing();
  Advance(2000);
  ASSERT_TRUE(form->SmartTimer);
  EXPECT_TRUE(form->SmartTimer->Enabled());
  const std::int64_t wait_ms = form->SmartTimer->Interval();
  EXPECT_NEAR(static_cast<double>(Now() + wait_ms / 1000), kBeijingSunset, kMargin);
}

TEST_F(SmartTest, StartedAtNightFadesInAsAlways) {
  sim.wall_clock.start = kBeijingSunset + 2 * kHour;
  StartInBeijing();
  EXPECT_TRUE(form->FilterOn);
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
  EXPECT_EQ(Caption(), "过滤  开启");
}

TEST_F(SmartTest, TheUsersMoveHoldsUntilTheNextSunriseOrSunset) {
  sim.wall_clock.start = kBeijingSunset + 2 * kHour;
  StartInBeijing();
  FinishFadeIn();
  SlideMiniPanelOut();
  // A stepper step up: obeyed at once.
  Press(*form->Image8);
  Advance(10);
  Release(*form->Image8);
  const int chosen = ShownLevel();
  EXPECT_GT(chosen, 40);
  // The schedule does not take it back in the night...
  AdvanceTo(kBeijingSunrise - kMargin);
  EXPECT_EQ(ShownLevel(), chosen);
  // ...and from sunrise it takes over: the filter goes.
  AdvanceTo(kBeijingSunrise + 31 * kMinute);
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_FALSE(form->FilterOn);

  // By day the user turns the filter on: it stays on until sunset, a wake-up's second look
  // included.
  form->vxmgImage6Click();
  FinishFadeIn();
  const int stepped = ShownLevel();
  EXPECT_GT(stepped, 0);
  sim.gamma.TellChange();
  sim.wall_clock.Jump(0);
  AdvanceTo(kBeijingSunrise + 11 * kHour);
  EXPECT_EQ(ShownLevel(), stepped);
  EXPECT_TRUE(form->FilterOn);
}

TEST_F(SmartTest, ADialMoveInAFadeEndsTheFade) {
  sim.wall_clock.start = kBeijingSunset + 5 * kMinute;
  StartInBeijing();
  Advance(2000);
  const int fading = ShownLevel();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 40);
  form->ShowPanelRequest();
  form->TrackBar1->SetValue(100);  // as a drag does: level 87
  EXPECT_EQ(ShownLevel(), 87);
  AdvanceTo(kBeijingSunset + 40 * kMinute);
  EXPECT_EQ(ShownLevel(), 87);
  sim.wall_clock.Jump(0);  // looked at again
  EXPECT_EQ(ShownLevel(), 87);
}

TEST_F(SmartTest, TheFilterSwitchOffByNightHoldsUntilSunrise) {
  sim.wall_clock.start = kBeijingSunset + 2 * kHour;
  StartInBeijing();
  FinishFadeIn();
  SlideMiniPanelOut();
  Click(*form->vxmgImage6);
  EXPECT_EQ(ShownLevel(), 0);
  AdvanceTo(kBeijingSunrise - kMargin);
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_FALSE(form->FilterOn);
}

TEST_F(SmartTest, SleepAcrossSunsetLooksAgainOnWaking) {
  sim.wall_clock.start = kBeijingSunset - kHour;
  StartInBeijing();
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 0);
  // Three hours asleep: no timer ran; the wake-up is told.
  sim.wall_clock.Sleep(3 * kHour);
  EXPECT_TRUE(form->FilterOn);
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
  EXPECT_THAT(Tooltip(), HasSubstr("日出"));
}

TEST_F(SmartTest, AWakeUpToldByTheDisplaysLooksAgainToo) {
  sim.wall_clock.start = kBeijingSunset - kHour;
  StartInBeijing();
  FinishFadeIn();
  // Time passed unseen (the clock moved without a notice of its own), then the display woke.
  sim.wall_clock.start += 3 * kHour;
  sim.gamma.TellChange();
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
}

TEST_F(SmartTest, AClockSetForwardAndBackLooksAgainAtOnce) {
  StartInBeijing();
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 0);
  sim.wall_clock.Jump(10 * kHour);  // 22:00
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
  sim.wall_clock.Jump(-10 * kHour);  // noon again
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_EQ(Caption(), "过滤  停止");
}

TEST_F(SmartTest, AnotherTimeZoneMovesThePlaceAndTheTimes) {
  SmartOn();
  sim.wall_clock.zone.name = "Asia/Shanghai";
  sim.wall_clock.zone.zone_table =
      "# comment\n"
      "CN\t+3114+12128\tAsia/Shanghai\tBeijing Time\n"
      "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n";
  sim.wall_clock.start = kBeijingSunset + 2 * kHour;  // 20:26 in Shanghai
  Start();
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
  // The same moment is 08:26 in New York, after its sunrise (PyEphem: 06:59:18 EDT) and the
  // fade: by day.
  sim.wall_clock.ChangeZone(-4 * kHour, "America/New_York");
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_FALSE(form->FilterOn);
  // PyEphem: sunset 19:08:11 EDT.
  EXPECT_THAT(Tooltips("日落", "19:07", "19:08", "开始过滤"), Contains(Tooltip()));
}

// Tromsø's last short night and last short day of 2026, both shorter than the fade: the level
// turns back where it stands and never jumps.
TEST_F(SmartTest, ANightOrDayShorterThanTheFadeTurnsTheLevelBack) {
  struct Case {
    const char* what;
    int utc_offset_hours;
    // PyEphem: the short night's sunset and sunrise, or the short day's sunrise and sunset.
    std::int64_t first_event;
    std::int64_t second_event;
    int level_before;
    int turning_level;  // the saved 40 times the share of a fade the night or day lasts
  };
  const Case cases[] = {
      {"night 2026-07-26", 2, 1785019024, 1785020716, 0, 38},  // 28 min 12 s
      {"day 2026-11-27", 1, 1795774873, 1795776096, 40, 13},   // 20 min 23 s
  };
  for (const Case& c : cases) {
    sim::SimPlatform session;
    Forms program;
    SmartInTromso(session);
    session.wall_clock.start = c.first_event - kHour;
    session.wall_clock.utc_offset = c.utc_offset_hours * kHour;
    CreateForms(session.platform, program);
    program.form1->Show();
    session.clock.Advance(40000);  // a start by night fades in first
    auto shown = [&] {
      if (session.gamma.ramp == IdentityRamp()) return 0;
      for (int level = 1; level <= 100; ++level) {
        if (session.gamma.ramp == FilterRamp(IdentityRamp(), level)) return level;
      }
      return -1;
    };
    ASSERT_EQ(shown(), c.level_before) << c.what;
    std::vector<int> levels;
    while (session.wall_clock.Now() < c.second_event + 45 * kMinute) {
      session.clock.Advance(10000);
      levels.push_back(shown());
    }
    for (std::size_t i = 1; i < levels.size(); ++i) {
      EXPECT_LE(std::abs(levels[i] - levels[i - 1]), 1)
          << c.what << ": a jump after " << i * 10 << " s";
    }
    const auto turning = c.level_before == 0 ? std::max_element(levels.begin(), levels.end())
                                             : std::min_element(levels.begin(), levels.end());
    // The program's events lie within a minute of the reference's: the length within two
    // minutes, under three levels.
    EXPECT_NEAR(*turning, c.turning_level, 3) << c.what;
    EXPECT_EQ(levels.back(), c.level_before) << c.what;
    EXPECT_EQ(program.form1->FilterOn, c.level_before != 0) << c.what;
  }
}

// A fade starts from the level shown: after Tromsø's last short day, which the filter spent
// off, the fade-in from sunset climbs from nothing instead of from where the sun's share is.
TEST_F(SmartTest, AFadeAfterAShortDayStartsFromTheLevelShown) {
  // PyEphem: sunrise 2026-11-27 11:21:13 and sunset 11:41:36 at UTC+1.
  constexpr std::int64_t kSunrise = 1795774873;
  constexpr std::int64_t kSunset = 1795776096;
  struct Case {
    const char* what;
    std::int64_t start;
    bool switch_off_at_sunrise;
  };
  const Case cases[] = {
      {"the filter switched off in the fade-out", kSunrise - kHour, true},
      {"the program started in the fade-out", kSunrise + 5 * kMinute, false},
  };
  for (const Case& c : cases) {
    sim::SimPlatform session;
    Forms program;
    SmartInTromso(session);
    session.wall_clock.start = c.start;
    session.wall_clock.utc_offset = kHour;
    CreateForms(session.platform, program);
    program.form1->Show();
    session.clock.Advance(40000);
    if (c.switch_off_at_sunrise) {
      session.clock.Advance((kSunrise + 5 * kMinute - session.wall_clock.Now()) * 1000);
      program.form1->vxmgImage6Click();
    }
    ASSERT_EQ(session.gamma.ramp, IdentityRamp()) << c.what;
    std::vector<int> levels;
    while (session.wall_clock.Now() < kSunset + 45 * kMinute) {
      session.clock.Advance(10000);
      levels.push_back(-1);
      if (session.gamma.ramp == IdentityRamp()) levels.back() = 0;
      for (int level = 1; level <= 100; ++level) {
        if (session.gamma.ramp == FilterRamp(IdentityRamp(), level)) levels.back() = level;
      }
    }
    for (std::size_t i = 1; i < levels.size(); ++i) {
      EXPECT_LE(std::abs(levels[i] - levels[i - 1]), 1)
          << c.what << ": a jump after " << i * 10 << " s";
    }
    EXPECT_EQ(levels.back(), 40) << c.what;
  }
}

TEST_F(SmartTest, PolarNightFiltersAllDayAndPolarDayNever) {
  struct Case {
    std::int64_t noon;  // 12:00 at UTC+1
    bool filtered;
    const char* tooltip;
  };
  const Case cases[] = {
      {1797850800, true, "Tavimora · 极夜，全天过滤"},     // 2026-12-21
      {1782039600, false, "Tavimora · 极昼，全天不过滤"},  // 2026-06-21
  };
  for (const Case& c : cases) {
    sim::SimPlatform session;
    Forms program;
    SmartInTromso(session);
    session.wall_clock.start = c.noon;
    session.wall_clock.utc_offset = kHour;
    CreateForms(session.platform, program);
    program.form1->Show();
    session.clock.Advance(2000);
    const GammaRamp filtered = FilterRamp(IdentityRamp(), 40);
    EXPECT_EQ(session.gamma.ramp, c.filtered ? filtered : IdentityRamp()) << c.tooltip;
    ASSERT_TRUE(session.windows.tray);
    EXPECT_EQ(session.windows.tray->tooltip, c.tooltip);
    // A whole day later nothing has changed.
    session.clock.Advance(24 * kHour * 1000);
    EXPECT_EQ(session.gamma.ramp, c.filtered ? filtered : IdentityRamp()) << c.tooltip;
    EXPECT_EQ(program.form1->FilterOn, c.filtered);
  }
}

TEST_F(SmartTest, TheSwitchIsStoredAndOffByDefault) {
  SetPlace(kBeijingLatitude, kBeijingLongitude);
  Start();
  FinishFadeIn();
  EXPECT_FALSE(form->vxswtchSwitchSmart->Checked());
  EXPECT_EQ(ShownLevel(), 40);  // noon, but smart adjustment is off
  EXPECT_EQ(Tooltip(), "Tavimora");
  EXPECT_FALSE(form->SmartTimer);

  form->ShowPanelRequest();
  form->Image9Click();  // the card with the switches
  Click(*form->vxswtchSwitchSmart);
  EXPECT_EQ(Config()["smart"].integer, 1);
  EXPECT_EQ(ShownLevel(), 0);  // by day the filter goes at once
  EXPECT_THAT(Tooltip(), HasSubstr("日落"));
  EXPECT_THAT(TakeLines(), Contains("SmartOn"));

  Click(*form->vxswtchSwitchSmart);
  EXPECT_EQ(Config()["smart"].integer, 0);
  EXPECT_EQ(Tooltip(), "Tavimora");
  EXPECT_FALSE(form->SmartTimer);
  AdvanceTo(kBeijingSunset + kHour);
  EXPECT_EQ(ShownLevel(), 0);  // nothing follows the sun any more
}

TEST_F(SmartTest, TurnedOnAtNightTheFilterFadesIn) {
  sim.wall_clock.start = kBeijingSunset + 2 * kHour;
  SetPlace(kBeijingLatitude, kBeijingLongitude);
  Start();
  FinishFadeIn();
  SlideMiniPanelOut();
  Click(*form->vxmgImage6);  // off by hand
  ASSERT_EQ(ShownLevel(), 0);
  form->ShowPanelRequest();
  form->Image9Click();  // the card with the switches
  Click(*form->vxswtchSwitchSmart);
  EXPECT_TRUE(form->FilterOn);
  EXPECT_TRUE(form->FilterOnTimer->Enabled());
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
}

TEST_F(SmartTest, APlaceInTheSettingsWinsAndABadOneIsSaidOnce) {
  struct Case {
    const char* lat;
    const char* lon;
    bool used;
  };
  const Case cases[] = {
      {"39.9042", "116.4074", true}, {" -33.87 ", "151.21", true}, {"north", "116.4", false},
      {"91", "116.4", false},        {"39.9", "181", false},       {"39.9abc", "116.4", false},
      {"", "116.4", false},          {"nan", "0", false},          {"+-39.9", "116.4", false},
      {"+39.9", "116.4", true},
  };
  for (const Case& c : cases) {
    sim::SimPlatform session;
    Forms program;
    auto& config = session.settings.keys[kConfigKey];
    config["smart"] = {ValueType::Dword, 1, {}};
    config["lat"] = {ValueType::String, 0, c.lat};
    config["lon"] = {ValueType::String, 0, c.lon};
    session.wall_clock.zone.name = "Asia/Shanghai";
    session.wall_clock.zone.zone_table = "CN\t+3114+12128\tAsia/Shanghai\tBeijing Time\n";
    CreateForms(session.platform, program);
    program.form1->Show();
    const auto& lines = session.debug.lines;
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("lat and lon in the settings") != std::string::npos;
    });
    EXPECT_EQ(said, c.used ? 0 : 1) << c.lat << " " << c.lon;
    const bool from_settings = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
      return line.starts_with("smart place (settings)");
    });
    const bool from_zone = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
      return line.starts_with("smart place (zone Asia/Shanghai)");
    });
    EXPECT_EQ(from_settings, c.used) << c.lat << " " << c.lon;
    EXPECT_EQ(from_zone, !c.used) << c.lat << " " << c.lon;
  }
}

TEST_F(SmartTest, NoPlaceKnownLeavesTheFilterAloneAndSaysSo) {
  SmartOn();
  sim.wall_clock.zone.name = "Etc/UTC";
  Start();
  FinishFadeIn();
  EXPECT_EQ(ShownLevel(), 40);
  EXPECT_EQ(Tooltip(), "Tavimora · 位置未知，智能调节暂停");
  EXPECT_FALSE(form->SmartTimer);
}

}  // namespace
}  // namespace tavimora
