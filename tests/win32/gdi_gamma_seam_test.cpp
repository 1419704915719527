// What Windows 10 and its drivers do that Wine does not, played by a fake of the GDI calls:
// what the display gamma and the filter above it make of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <wtsapi32.h>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "filter/windows_gamma_range.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/win32/gdi_display_gamma.h"
#include "win32/fake_windows_gdi.h"
#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

using testing_support::FakeWindowsGdi;

const std::wstring kPrimary = L"\\\\.\\DISPLAY1";

// A user's own ramp at 80 % of the identity, whose strongest levels lie beyond Windows' range.
GammaRamp DimmedIdentity() {
  GammaRamp ramp;
  for (int j = 0; j < 256; ++j) {
    const auto v = static_cast<std::uint16_t>(257 * j * 4 / 5);
    ramp.red[j] = ramp.green[j] = ramp.blue[j] = v;
  }
  return ramp;
}

class GdiGammaSeamTest : public ::testing::Test {
 protected:
  sim::SimDebugOutput debug;
  FakeWindowsGdi gdi;
  GdiDisplayGamma gamma{debug, gdi};
};

TEST_F(GdiGammaSeamTest, ListsTheAttachedDevicesThePrimaryFirst) {
  EXPECT_EQ(gamma.Displays(), (std::vector<DisplayId>{1, 2}));
}

TEST_F(GdiGammaSeamTest, ARampBeyondTheRangeIsReportedTakenAndNotShown) {
  gdi.refuses_beyond_range = true;
  const GammaRamp level_10 = FilterRamp(DimmedIdentity(), 10);
  const GammaRamp level_100 = FilterRamp(DimmedIdentity(), 100);
  ASSERT_TRUE(WithinWindowsGammaRange(level_10));
  ASSERT_FALSE(WithinWindowsGammaRange(level_100));
  ASSERT_TRUE(gamma.SetRamp(1, level_10));
  EXPECT_TRUE(gamma.SetRamp(1, level_100)) << "Windows 10 1909 and later say nothing";
  GammaRamp shown;
  ASSERT_TRUE(gamma.ReadRamp(1, shown));
  EXPECT_EQ(shown, level_10) << "the display keeps what it showed: only reading back tells";
  EXPECT_TRUE(debug.lines.empty());
}

TEST_F(GdiGammaSeamTest, ADisplayOfFewerBitsShowsEachValueAsItKeepsIt) {
  const GammaRamp level_20 = FilterRamp(IdentityRamp(), 20);
  const struct {
    int bits;
    std::uint16_t red_top;                             // level 20's 64224 as the display keeps it
  } cases[] = {{16, 64224}, {10, 64254}, {8, 64250}};  // 1003 x 65535 / 1023, 250 x 257
  for (const auto& c : cases) {
    gdi.bits_kept = c.bits;
    ASSERT_TRUE(gamma.SetRamp(1, level_20));
    GammaRamp shown;
    ASSERT_TRUE(gamma.ReadRamp(1, shown));
    EXPECT_EQ(shown.red[255], c.red_top) << c.bits << " bits";
    ASSERT_TRUE(gamma.SetRamp(1, IdentityRamp()));
  }
}

// The system's messages after which a display may show its own ramp again.
TEST(GdiGammaEvents, UnlockReconnectWakeAndDisplayChangeMeanTheRampMayBeReset) {
  const struct {
    UINT message;
    WPARAM wparam;
    bool reset;
  } cases[] = {
      {WM_DISPLAYCHANGE, 32, true},
      {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, true},
      {WM_POWERBROADCAST, PBT_APMSUSPEND, false},
      {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, true},
      {WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, true},
      {WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, true},
      {WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, false},
      {WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, false},
      {WM_WTSSESSION_CHANGE, WTS_REMOTE_DISCONNECT, false},
      {WM_SETTINGCHANGE, 0, false},
  };
  sim::SimDebugOutput debug;
  FakeWindowsGdi gdi;
  GdiDisplayGamma gamma(debug, gdi);
  int changes = 0;
  gamma.SetChangeHandler([&changes] { ++changes; });
  ASSERT_NE(gamma.ChangeListener(), nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(GdiDisplayGamma::MayHaveResetRamps(c.message, c.wparam), c.reset)
        << "message " << c.message << ", " << c.wparam;
    changes = 0;
    SendMessageW(gamma.ChangeListener(), c.message, c.wparam, 0);
    EXPECT_EQ(changes, c.reset ? 1 : 0) << "message " << c.message << ", " << c.wparam;
  }
}

TEST(GdiGammaEvents, ADesktopSwitchIsToldThroughTheMessageLoop) {
  sim::SimDebugOutput debug;
  FakeWindowsGdi gdi;
  GdiDisplayGamma gamma(debug, gdi);
  int changes = 0;
  gamma.SetChangeHandler([&changes] { ++changes; });
  // As the system tells it when the secure desktop of an administrator prompt comes and goes.
  NotifyWinEvent(EVENT_SYSTEM_DESKTOPSWITCH, GetDesktopWindow(), OBJID_WINDOW, CHILDID_SELF);
  EXPECT_TRUE(testing_support::PumpMessagesUntil([&changes] { return changes > 0; }));
  gamma.SetChangeHandler({});
  changes = 0;
  NotifyWinEvent(EVENT_SYSTEM_DESKTOPSWITCH, GetDesktopWindow(), OBJID_WINDOW, CHILDID_SELF);
  testing_support::PumpMessagesFor(std::chrono::milliseconds(100));
  EXPECT_EQ(changes, 0) << "no handler, no hook";
}

// The filter on the fake: a driver that resets the ramp on an event, also one that ignores a
// ramp identical to the last it was given, shows the level again after the event.
TEST(GdiGammaReset, TheLevelIsBackAfterTheDriverResetTheRampOnAnEvent) {
  for (const bool ignores_identical : {false, true}) {
    SCOPED_TRACE(ignores_identical ? "driver ignores an identical ramp" : "plain driver");
    sim::SimDebugOutput debug;
    FakeWindowsGdi gdi;
    gdi.ignores_identical = ignores_identical;
    GdiDisplayGamma gamma(debug, gdi);
    sim::SimCapturedRampKeeper keeper;
    ScreenFilter filter(gamma, keeper, debug);
    gamma.SetChangeHandler([&filter] { filter.DisplaysChanged(); });
    filter.BuildGammaTable();
    filter.ApplyFilterLevel(40);
    const GammaRamp level_40 = FilterRamp(IdentityRamp(), 40);
    ASSERT_EQ(gdi.Shown(kPrimary), level_40);

    gdi.Reset();  // the session was locked; now it is unlocked
    SendMessageW(gamma.ChangeListener(), WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
    EXPECT_EQ(gdi.Shown(kPrimary), level_40);
    EXPECT_EQ(gdi.Shown(L"\\\\.\\DISPLAY2"), level_40);
  }
}

}  // namespace
}  // namespace tavimora::win32
