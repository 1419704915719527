#include <gtest/gtest.h>

#include "platform/win32/win32_window_system.h"

namespace tavimora::win32 {
namespace {

// The broadcasts come for many changes; only one of the primary monitor moves the ball.
TEST(Win32WindowSystemScreen, ABroadcastThatLeavesThePrimaryMonitorAsItWasChangesNothing) {
  Win32WindowSystem windows(/*front_events=*/true);
  ASSERT_NE(windows.ScreenListener(), nullptr);
  int changes = 0, front_notices = 0;
  windows.OnScreenChanged = [&changes] { ++changes; };
  const auto front = windows.NotifyFrontChanges([&front_notices] { ++front_notices; });
  SendMessageW(windows.ScreenListener(), WM_DISPLAYCHANGE, 32, 0);
  SendMessageW(windows.ScreenListener(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(front_notices, 0) << "the guard sleeps on";
}

// The guard's look under Wine asks only whether the monitor found primary last still is, and
// where; any difference sends it to find the primary monitor anew.
TEST(Win32WindowSystemScreen, ThePrimaryMonitorIsStillPrimaryOnlyAsFound) {
  const PrimaryMonitor found = QueryPrimaryMonitor();
  ASSERT_NE(found.handle, nullptr);
  EXPECT_TRUE(IsStillPrimary(found));
  struct Case {
    const char* what;
    void (*change)(PrimaryMonitor&);
  };
  for (const Case& c : {
           Case{"another size", [](PrimaryMonitor& m) { m.rect.right += 1; }},
           Case{"another device", [](PrimaryMonitor& m) { m.device += L"0"; }},
           Case{"no monitor", [](PrimaryMonitor& m) { m.handle = nullptr; }},
       }) {
    PrimaryMonitor changed = found;
    c.change(changed);
    EXPECT_FALSE(IsStillPrimary(changed)) << c.what;
  }
}

}  // namespace
}  // namespace tavimora::win32
