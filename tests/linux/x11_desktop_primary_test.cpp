// The primary screen's place from RandR on the test's virtual X server: its one output, then
// that output turned off and on again, each change told through the event loop's watch.

#include <gtest/gtest.h>

#include <cstdlib>

#include "linux/poll_loop.h"
#include "platform/linux/x11_desktop.h"

namespace tavimora::linux_platform {
namespace {

TEST(X11DesktopPrimaryTest, FollowsItsOutputGoingOffAndComingBack) {
  testing_support::PollLoop loop;
  auto desktop = X11Desktop::Connect(loop.Watcher());
  ASSERT_TRUE(desktop) << "no X display";
  ASSERT_TRUE(desktop->PrimaryBounds()) << "no RandR 1.3";
  int changes = 0;
  const auto notices = desktop->NotifyPrimaryChanges([&] { ++changes; });
  ASSERT_TRUE(notices);
  const Rect on = *desktop->PrimaryBounds();
  ASSERT_GT(on.right - on.left, 0);
  ASSERT_GT(on.bottom - on.top, 0);
  EXPECT_EQ(changes, 0);

  // The server cannot shrink its screen to nothing, so xrandr reports a failure after the
  // output has gone off.
  EXPECT_NE(std::system("xrandr --output screen --off >/dev/null 2>&1"), -1);
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 1; }));
  EXPECT_EQ(desktop->PrimaryBounds(), Rect{});

  ASSERT_EQ(std::system("xrandr --output screen --auto >/dev/null 2>&1"), 0);
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 2; }));
  EXPECT_EQ(desktop->PrimaryBounds(), on);

  // The same change while the desktop is asked about the window in front, which reads the
  // events along with its replies: it is told all the same, by the loop after the call.
  EXPECT_NE(std::system("xrandr --output screen --off >/dev/null 2>&1"), -1);
  desktop->ActiveWindow();
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 3; }));
  EXPECT_EQ(desktop->PrimaryBounds(), Rect{});
  ASSERT_EQ(std::system("xrandr --output screen --auto >/dev/null 2>&1"), 0);
  ASSERT_TRUE(loop.RunUntil([&] { return changes == 4; }));
}

}  // namespace
}  // namespace tavimora::linux_platform
