// The primary screen's place from RandR on the test's virtual X server: its one output, then
// that output turned off and on again, each change told through the event loop's watch.

#include "platform/linux/x11_primary_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "linux/poll_loop.h"

namespace tavimora::linux_platform {
namespace {

TEST(X11PrimaryScreenTest, FollowsItsOutputGoingOffAndComingBack) {
  testing_support::PollLoop loop;
  int changes = 0;
  auto screen = X11PrimaryScreen::Connect(loop.Watcher(), [&] { ++changes; });
  ASSERT_TRUE(screen) << "no X display with RandR 1.3";
  const Rect on = screen->Bounds();
  ASSERT_GT(on.right - on.left, 0);
  ASSERT_GT(on.bottom - on.top, 0);
  EXPECT_EQ(changes, 0);

  // The server cannot shrink its screen to nothing, so xrandr reports a failure after the
  // output has gone off.
  EXPECT_NE(std::system("xrandr --output screen --off >/dev/null 2>&1"), -1);
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 1; }));
  EXPECT_EQ(screen->Bounds(), Rect{});

  ASSERT_EQ(std::system("xrandr --output screen --auto >/dev/null 2>&1"), 0);
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 2; }));
  EXPECT_EQ(screen->Bounds(), on);
}

}  // namespace
}  // namespace tavimora::linux_platform
