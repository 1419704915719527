// Windows refuses ramps that stray too far from the identity and, from Windows 10 1909 on,
// says nothing: the program tells the user once and offers to widen the range.
#include <gmock/gmock.h>

#include "filter/gamma_table.h"
#include "filter/level_conversions.h"
#include "form1_fixture.h"

namespace tavimora {
namespace {

using Notice = sim::SimTrayIcon::Notice;
using Outcome = GammaRange::Outcome;

const Notice kRangeNotice{"无法显示这一档",
                          "Windows 限制了屏幕颜色的调整幅度，这一档显示不出来。点击这里放宽限制。"};
const Notice kWidenedNotice{"已放宽限制", "注销并重新登录后生效。"};
const Notice kFailedNotice{"没能放宽限制", "请稍后再点一次这条通知，或以管理员身份重试。"};

// A user's own ramp at 80 % of the identity: its level 100 lies beyond Windows' range (blue
// 26214 at index 255), its level 10 within it.
GammaRamp DimmedUserRamp() {
  GammaRamp ramp;
  for (int j = 0; j < 256; ++j) {
    const auto v = static_cast<std::uint16_t>(257 * j * 4 / 5);
    ramp.red[j] = ramp.green[j] = ramp.blue[j] = v;
  }
  return ramp;
}

RefusedRamp Refusal(int level, bool kept_previous = true) {
  return {1, level, FilterRamp(DimmedUserRamp(), level), kept_previous};
}

class GammaRangeTest : public Form1Test {
 protected:
  // Windows lends the range; the tray icon is there once the start-up's rest has run.
  void StartOnWindows() {
    sim.platform.gamma_range = &sim.gamma_range;
    Start();
    FinishFadeIn();
    ASSERT_NE(sim.windows.tray, nullptr);
  }
  std::vector<Notice>& Notices() { return sim.windows.tray->notices; }
  // The system's prompt and reg.exe end at once.
  void ClickNoticeAndEndStep() {
    sim.windows.tray->ClickNotice();
    sim.gamma_range.EndSteps();
  }
  int DebugCount(const std::string& line) {
    return static_cast<int>(std::count(sim.debug.lines.begin(), sim.debug.lines.end(), line));
  }
};

TEST_F(GammaRangeTest, ARefusalBeyondTheRangeIsToldOnceInTheTrayAndTheDebugLines) {
  StartOnWindows();
  form->GammaRampRefused(Refusal(100));
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
  EXPECT_EQ(DebugCount(kRangeNotice.text), 1);
  // Later refusals of this run, of any level, tell nothing new.
  form->GammaRampRefused(Refusal(100));
  form->GammaRampRefused(Refusal(95));
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_EQ(DebugCount(kRangeNotice.text), 1);
}

TEST_F(GammaRangeTest, RefusalsTheRangeDoesNotExplainAreNotToldAsIf) {
  const struct {
    const char* what;
    bool on_windows;
    RefusedRamp refusal;
  } cases[] = {
      {"a ramp within the range (the driver's own limit)", true, Refusal(10)},
      {"the display shows something else now", true, Refusal(100, false)},
      {"no range to widen (Linux)", false, Refusal(100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimPlatform fresh;
    if (c.on_windows) fresh.platform.gamma_range = &fresh.gamma_range;
    Forms fresh_forms;
    CreateForms(fresh.platform, fresh_forms);
    fresh_forms.form1->Show();
    fresh.clock.Advance(2000);
    ASSERT_NE(fresh.windows.tray, nullptr);
    fresh_forms.form1->GammaRampRefused(c.refusal);
    EXPECT_TRUE(fresh.windows.tray->notices.empty());
    EXPECT_EQ(std::count(fresh.debug.lines.begin(), fresh.debug.lines.end(), kRangeNotice.text), 0);
  }
}

// The whole way: the dial asks for a level that Windows takes silently and does not show; the
// read-back finds the display still at the level before, and the user is told.
TEST_F(GammaRangeTest, ALevelWindowsDoesNotShowIsFoundByTheReadBackAndTold) {
  sim.gamma.ramp = DimmedUserRamp();
  SavePos(10);
  StartOnWindows();
  ASSERT_EQ(sim.gamma.ramp, FilterRamp(DimmedUserRamp(), 10));
  sim.gamma.screens[sim::SimDisplayGamma::kPrimary].refuses_silently = true;
  form->TrackBar1->SetValue(static_cast<float>(DialForLevel(100)));
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(DimmedUserRamp(), 10)) << "the strongest ramp taken stays";
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
}

TEST_F(GammaRangeTest, ARefusalBeforeTheTrayIconIsToldOnceTheIconIsThere) {
  sim.platform.gamma_range = &sim.gamma_range;
  Start();
  ASSERT_EQ(form->TrayIcon1, nullptr);
  form->GammaRampRefused(Refusal(100));
  EXPECT_EQ(DebugCount(kRangeNotice.text), 1);
  FinishFadeIn();
  ASSERT_NE(sim.windows.tray, nullptr);
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
}

TEST_F(GammaRangeTest, ClickingTheNoticeWidensTheRangeAndSaysWhenItTakesEffect) {
  StartOnWindows();
  form->GammaRampRefused(Refusal(100));
  ClickNoticeAndEndStep();
  EXPECT_EQ(sim.gamma_range.widen_requests, 1);
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice, kWidenedNotice));
  // Widened once is enough.
  sim.windows.tray->ClickNotice();
  EXPECT_EQ(sim.gamma_range.widen_requests, 1);
}

TEST_F(GammaRangeTest, ADeclinedPromptChangesNothingAndIsNotAskedAgain) {
  StartOnWindows();
  sim.gamma_range.answer = {Outcome::kDeclined, {}};
  form->GammaRampRefused(Refusal(100));
  ClickNoticeAndEndStep();
  EXPECT_EQ(sim.gamma_range.widen_requests, 1);
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
  sim.windows.tray->ClickNotice();
  form->GammaRampRefused(Refusal(100));
  EXPECT_EQ(sim.gamma_range.widen_requests, 1);
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
}

TEST_F(GammaRangeTest, AFailedStepIsSaidAndMayBeTriedAgain) {
  StartOnWindows();
  sim.gamma_range.answer = {Outcome::kFailed, "reg.exe ended with status 1"};
  form->GammaRampRefused(Refusal(100));
  ClickNoticeAndEndStep();
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice, kFailedNotice));
  EXPECT_EQ(DebugCount("Could not widen the gamma range: reg.exe ended with status 1"), 1);
  sim.gamma_range.answer = {Outcome::kWidened, {}};
  ClickNoticeAndEndStep();
  EXPECT_EQ(sim.gamma_range.widen_requests, 2);
  EXPECT_EQ(Notices().back(), kWidenedNotice);
}

// The prompt may wait for the user for minutes: the program goes on meanwhile, a click then
// starts no second step, and the user hears of the step's end when it comes.
TEST_F(GammaRangeTest, WhileTheStepRunsTheProgramGoesOnAndAClickStartsNoOther) {
  StartOnWindows();
  form->GammaRampRefused(Refusal(100));
  sim.windows.tray->ClickNotice();
  ASSERT_EQ(sim.gamma_range.running.size(), 1u);
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice));
  sim.windows.tray->ClickNotice();
  EXPECT_EQ(sim.gamma_range.widen_requests, 1);
  EXPECT_EQ(form->HandleCommand({CommandKind::kLevel, 60}), "");
  Advance(1000);
  EXPECT_EQ(sim.gamma.ramp, FilterRamp(IdentityRamp(), 60)) << "the filter goes on";
  sim.gamma_range.EndSteps();
  EXPECT_THAT(Notices(), testing::ElementsAre(kRangeNotice, kWidenedNotice));
}

TEST_F(GammaRangeTest, ANoticeClickedWithoutARefusalAsksNothing) {
  StartOnWindows();
  sim.windows.tray->ClickNotice();
  EXPECT_EQ(sim.gamma_range.widen_requests, 0);
}

}  // namespace
}  // namespace tavimora
