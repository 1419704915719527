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

}  // namespace
}  // namespace tavimora::win32
