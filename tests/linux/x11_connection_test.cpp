// The gamma, the desktop's watches and the hotkeys on one X connection, against the private
// virtual X server the test program is started on (tests/with-xvfb); skips elsewhere. What one
// user reads along with its replies reaches the others, told by the event loop after the call.
// The hotkeys' own keys are pressed end to end (tests/e2e/test_hotkeys.sh).

#include "platform/linux/x11_connection.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "linux/poll_loop.h"
#include "linux/temp_folder.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display_gamma.h"
#include "platform/linux/x11_global_hotkeys.h"
#include "platform/sim/sim_debug_output.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>

namespace tavimora::linux_platform {
namespace {

using testing_support::ScopedEnv;

KeyCombination CtrlAltF12() {
  KeyCombination combination;
  combination.modifiers = KeyCombination::kCtrl | KeyCombination::kAlt;
  combination.key = "F12";
  return combination;
}

bool Xrandr(const std::string& arguments) {
  return std::system(("xrandr " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class X11ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY: run under tests/with-xvfb";
  }

  ScopedEnv no_wayland{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv x11_session{"XDG_SESSION_TYPE", std::string("x11")};
  sim::SimDebugOutput debug;
  testing_support::PollLoop loop;
  X11Connection x11{loop.Watcher()};
};

TEST_F(X11ConnectionTest, OpenedByTheFirstUserThatNeedsItAndSharedByAll) {
  X11DisplayGamma gamma(x11, debug);
  X11Desktop desktop(x11);
  X11GlobalHotkeys hotkeys(x11);
  const auto front_notices = desktop.NotifyFrontChanges([] {});
  ASSERT_NE(front_notices, nullptr);
  EXPECT_FALSE(desktop.IsOnTop(1)) << "no stacking is named before the connection opens";
  EXPECT_FALSE(x11.IsOpen()) << "subscribing and asking for the stacking open nothing";
  EXPECT_EQ(desktop.PrimaryBounds(), std::nullopt);

  ASSERT_FALSE(gamma.Displays().empty());
  ASSERT_TRUE(x11.IsOpen());
  EXPECT_TRUE(desktop.PrimaryBounds().has_value()) << "each user set up as the connection opened";

  std::string why_not;
  const auto grab = hotkeys.Grab(
      CtrlAltF12(), [] {}, [] {}, why_not);
  EXPECT_NE(grab, nullptr) << why_not;
}

// A change of the monitor setup, read by the desktop's question along with its replies: it is
// not told inside the call, and told to the gamma and the primary screen by the loop right after.
TEST_F(X11ConnectionTest, EventsReadByOneUsersCallAreToldToTheOthersByTheLoop) {
  X11DisplayGamma gamma(x11, debug);
  X11Desktop desktop(x11);
  int gamma_changes = 0, primary_changes = 0;
  gamma.SetChangeHandler([&] { ++gamma_changes; });
  ASSERT_FALSE(gamma.Displays().empty());  // the gamma listens once it has touched the screens
  const auto primary_notices = desktop.NotifyPrimaryChanges([&] { ++primary_changes; });
  ASSERT_TRUE(desktop.PrimaryBounds().has_value()) << "no RandR 1.3";
  const Rect on = *desktop.PrimaryBounds();
  loop.RunOnce(std::chrono::milliseconds(100));
  gamma_changes = primary_changes = 0;

  // The server cannot shrink its screen to nothing, so xrandr reports a failure after the
  // output has gone off.
  Xrandr("--output screen --off");
  desktop.ActiveWindow();  // a round trip: what came before its reply is read with it
  EXPECT_EQ(gamma_changes + primary_changes, 0) << "told from inside the call";

  ASSERT_TRUE(loop.RunUntil([&] { return gamma_changes > 0 && primary_changes > 0; }));
  EXPECT_EQ(desktop.PrimaryBounds(), Rect{});
  ASSERT_TRUE(Xrandr("--output screen --auto"));
  ASSERT_TRUE(loop.RunUntil([&] { return desktop.PrimaryBounds() == on; }));
}

// A request whose answer nobody waits for (as a ramp's upload) fails: whichever read meets its
// error, another user's call or the event loop, keeps it for the next call that asks.
TEST_F(X11ConnectionTest, TheErrorOfARequestAnsweredLateWaitsForTheCallThatAsks) {
  X11Desktop desktop(x11);
  const auto front_notices = desktop.NotifyFrontChanges([] {});
  Display* display = x11.Open();
  ASSERT_NE(display, nullptr);
  constexpr ::Window kNoWindow = 0x7fffff;  // no client has it: the request fails
  for (const bool read_by_the_loop : {false, true}) {
    {
      // Sent as the gamma sends its uploads: inside a call, which the flush may read already.
      X11Connection::Call sending(x11);
      x11.ExpectLateAnswer();
      XMapWindow(display, kNoWindow);
      if (read_by_the_loop) XFlush(display);
    }
    if (read_by_the_loop) {
      pollfd socket{ConnectionNumber(display), POLLIN, 0};
      poll(&socket, 1, 1000);  // the answer on its way, unless the flush read it already
      loop.RunOnce();
    } else {
      desktop.ActiveWindow();
    }
    X11Connection::Call call(x11);
    EXPECT_TRUE(call.TakeLateError()) << read_by_the_loop;
    EXPECT_FALSE(call.TakeLateError()) << "told once";
  }
  X11Connection::Call call(x11);
  XMapWindow(display, kNoWindow);  // answered in time: not a late one
  XSync(display, False);
  EXPECT_FALSE(call.TakeLateError());
}

}  // namespace
}  // namespace tavimora::linux_platform
