/*
 * Tests X11DisplayGamma against a live X server: uploading filter ramps, reading them back, a ramp
 * per CRTC, change notices through an event loop, the Wayland notice and failure without a server.
 * The fixture forces an X11 session through ScopedEnv and collects messages in a SimDebugOutput,
 * which most tests expect to stay empty. The two-output tests drive xrandr through the shell to
 * switch a second dummy output on and off, and TearDown switches it off again so each test starts
 * with one output.
 */
#include "platform/linux/x11_display_gamma.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "linux/poll_loop.h"
#include "linux/temp_folder.h"
#include "platform/linux/session_type.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "test_environment.h"

namespace tavimora::linux_platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::ScopedEnv;

// Runs against the private virtual X server the test program is started on.
class X11DisplayGammaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without DISPLAY the test is reported through TAVIMORA_MISSING_ENVIRONMENT instead of failing
    // on a connection that cannot exist.
    if (std::getenv("DISPLAY") == nullptr)
      TAVIMORA_MISSING_ENVIRONMENT("no DISPLAY: run under tests/with-xvfb");
  }

  // The primary output's CRTC.
  static DisplayId Primary(X11DisplayGamma& gamma) {
    const std::vector<DisplayId> displays = gamma.Displays();
    // With no CRTC listed this yields 0, so later calls get an id that names no CRTC rather than
    // reading past an empty vector.
    return displays.empty() ? 0 : displays.front();
  }

  // Clearing WAYLAND_DISPLAY and setting XDG_SESSION_TYPE to x11 keeps IsWaylandSession false
  // whatever desktop runs the tests, so the Wayland notice cannot land in debug.lines.
  ScopedEnv no_wayland{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv x11_session{"XDG_SESSION_TYPE", std::string("x11")};
  sim::SimDebugOutput debug;
};

TEST_F(X11DisplayGammaTest, AnUploadSendsTheRampAndAsksNothing) {
  X11DisplayGamma gamma(debug);
  const DisplayId crtc = Primary(gamma);  // looks the CRTCs up
  // The first upload sits outside the counted loop, so whatever that first SetRamp sends is not
  // part of the differences checked below.
  ASSERT_TRUE(gamma.SetRamp(crtc, IdentityRamp()));
  for (const int level : {1, 50, 100}) {
    // Each level must cost exactly one request: with before at N, RequestsSent must read N + 1
    // after the upload, with no round trip waiting on a reply.
    const unsigned long before = gamma.RequestsSent();
    ASSERT_TRUE(gamma.SetRamp(crtc, FilterRamp(IdentityRamp(), level)));
    EXPECT_EQ(gamma.RequestsSent() - before, 1u) << "level " << level;
  }
  GammaRamp shown;
  // Reading back shows the last level uploaded, 100, so the uploads were applied in order.
  ASSERT_TRUE(gamma.ReadRamp(Primary(gamma), shown));
  EXPECT_EQ(shown, FilterRamp(IdentityRamp(), 100));
  EXPECT_THAT(debug.lines, IsEmpty());
}

// The server drops what a client that has gone sent and it had not read yet: a ramp set just
// before the process ends is shown only when the process waited for it.
TEST_F(X11DisplayGammaTest, ARampFinishedJustBeforeTheProcessEndsIsShown) {
  X11DisplayGamma gamma(debug);
  const DisplayId crtc = Primary(gamma);
  ASSERT_TRUE(gamma.SetRamp(crtc, IdentityRamp()));
  // The identity ramp reaches the server before any child changes the ramp, so each child's level
  // is compared against a known start.
  gamma.FinishUploads();
  for (const int level : {30, 60, 90}) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      sim::SimDebugOutput child_debug;
      X11DisplayGamma own(child_debug);  // a connection of the child's own
      const bool set = own.SetRamp(Primary(own), FilterRamp(IdentityRamp(), level));
      // The child exits through _exit, which runs no destructors, so only this call gets the ramp
      // to the server before the connection goes.
      own.FinishUploads();
      _exit(set ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Status 1 means the child's SetRamp failed, which is told apart from the ramp being lost
    // after a successful set.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "level " << level;
    GammaRamp shown;
    // The parent reads through its own connection, so the ramp shown is the server's state, not
    // anything cached by the child.
    ASSERT_TRUE(gamma.ReadRamp(crtc, shown));
    EXPECT_EQ(shown, FilterRamp(IdentityRamp(), level)) << "level " << level;
  }
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(X11DisplayGammaTest, OnWaylandItSaysOnceThatTheColoursCannotChange) {
  // Each variable alone must make a Wayland session; the ScopedEnv inside the loop restores it
  // before the next pair, which the check after the loop confirms.
  for (const auto& [name, value] :
       {std::pair{"WAYLAND_DISPLAY", "wayland-0"}, std::pair{"XDG_SESSION_TYPE", "wayland"}}) {
    ScopedEnv wayland(name, std::string(value));
    EXPECT_TRUE(IsWaylandSession()) << name;
    sim::SimDebugOutput wayland_debug;
    X11DisplayGamma gamma(wayland_debug);
    GammaRamp ramp;
    EXPECT_TRUE(gamma.ReadRamp(Primary(gamma), ramp)) << "the X server still answers";
    // Two uploads on the same object give a single line: the notice is given once per
    // X11DisplayGamma, and each pass makes a fresh one.
    EXPECT_TRUE(gamma.SetRamp(Primary(gamma), ramp));
    EXPECT_TRUE(gamma.SetRamp(Primary(gamma), ramp));
    EXPECT_THAT(wayland_debug.lines,
                ElementsAre(HasSubstr("the filter cannot change the colours of the screen")));
  }
  EXPECT_FALSE(IsWaylandSession());
}

// On Xorg with the dummy driver, whose outputs can be switched on and off; elsewhere these
// skip.
class X11DisplayGammaTwoOutputsTest : public X11DisplayGammaTest {
 protected:
  void SetUp() override {
    X11DisplayGammaTest::SetUp();
    // When the base SetUp skipped, the xrandr probe is not run.
    if (IsSkipped()) return;
    // grep succeeds only when xrandr lists an output named DUMMY1, which the dummy driver
    // provides.
    if (!Xrandr("| grep -q '^DUMMY1 '")) {
      TAVIMORA_MISSING_ENVIRONMENT("no second output: run under tests/with-xorg-dummy");
    }
  }
  void TearDown() override { Xrandr("--output DUMMY1 --off"); }

  static bool Xrandr(const std::string& arguments) {
    // std::system returns 0 only when the shell command succeeded; in a pipeline that is the
    // status of its last command, here grep.
    return std::system(("xrandr " + arguments + " 2>/dev/null").c_str()) == 0;
  }
  static bool EnableSecond() {
    // The result of defining the mode is not checked, so a mode left by an earlier test does not
    // stop the output from being enabled.
    Xrandr("--newmode tavimora-test 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync");
    return Xrandr("--addmode DUMMY1 tavimora-test") &&
           Xrandr("--output DUMMY1 --mode tavimora-test --right-of DUMMY0");
  }
};

TEST_F(X11DisplayGammaTwoOutputsTest, EveryActiveCrtcKeepsARampOfItsOwnThePrimaryListedFirst) {
  X11DisplayGamma gamma(debug);
  // Taken before the second output exists, so this is DUMMY0's CRTC.
  const DisplayId primary = Primary(gamma);
  ASSERT_TRUE(EnableSecond());
  ASSERT_TRUE(Xrandr("--output DUMMY1 --primary"));
  const std::vector<DisplayId> displays = gamma.Displays();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_NE(displays.front(), primary) << "DUMMY1 is the primary output now";
  // Each by the name of the output it drives, as xrandr calls them.
  EXPECT_EQ(gamma.NameOf(displays[0]), "DUMMY1");
  EXPECT_EQ(gamma.NameOf(displays[1]), "DUMMY0");

  for (std::size_t i = 0; i < displays.size(); ++i) {
    // Levels 10 and 11 differ, so a ramp set on one CRTC overwriting the other would show in the
    // reads below.
    ASSERT_TRUE(gamma.SetRamp(displays[i], FilterRamp(IdentityRamp(), 10 + static_cast<int>(i))));
  }
  for (std::size_t i = 0; i < displays.size(); ++i) {
    GammaRamp shown;
    ASSERT_TRUE(gamma.ReadRamp(displays[i], shown));
    EXPECT_EQ(shown, FilterRamp(IdentityRamp(), 10 + static_cast<int>(i))) << i;
  }
  Xrandr("--output DUMMY0 --primary");
  ASSERT_TRUE(Xrandr("--output DUMMY1 --off"));
  // After DUMMY1 is switched off, only the first CRTC is listed.
  EXPECT_EQ(gamma.Displays(), std::vector<DisplayId>{primary}) << "a CRTC switched off is gone";
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(X11DisplayGammaTwoOutputsTest, AnOutputSwitchedOnIsToldThroughTheEventLoop) {
  testing_support::PollLoop loop;
  std::function<void()> tell_wake;
  // The third argument is called with a wake callback once listening starts; the test keeps it in
  // tell_wake to fire by hand.
  X11DisplayGamma gamma(debug, loop.Watcher(), [&](std::function<void()> changed) {
    tell_wake = std::move(changed);
    return std::make_shared<int>();
  });
  int told = 0;
  gamma.SetChangeHandler([&] { ++told; });
  EXPECT_FALSE(tell_wake) << "nothing is listened to before the screens are first touched";
  // Listing the displays is what starts the listening, as the check just above shows nothing
  // registered before it.
  gamma.Displays();
  ASSERT_TRUE(tell_wake) << "the other notices start with the listening";
  tell_wake();
  ASSERT_EQ(told, 1) << "a wake is told as a change";
  told = 0;
  // A quiet loop pass with no screen change must not call the handler.
  loop.RunOnce(std::chrono::milliseconds(100));
  ASSERT_EQ(told, 0) << "nothing changed yet";
  ASSERT_TRUE(EnableSecond());
  ASSERT_TRUE(loop.RunUntil([&] { return told > 0; })) << "no change was told";
  EXPECT_EQ(gamma.Displays().size(), 2u);

  // A change that a call reads along with its replies is told by the loop as well, after it.
  told = 0;
  ASSERT_TRUE(Xrandr("--output DUMMY1 --off"));
  // This call reads the change together with its replies but must not call the handler itself; the
  // loop delivers it on its next pass.
  EXPECT_EQ(gamma.Displays().size(), 1u);
  EXPECT_EQ(told, 0) << "not from inside the call";
  ASSERT_TRUE(loop.RunUntil([&] { return told > 0; })) << "the change read by the call was lost";
  ASSERT_TRUE(EnableSecond());
  ASSERT_TRUE(loop.RunUntil([&] { return gamma.Displays().size() == 2u; }));

  // An empty handler stops the notices while the displays are still read.
  gamma.SetChangeHandler({});
  told = 0;
  ASSERT_TRUE(Xrandr("--output DUMMY1 --off"));
  loop.RunOnce(std::chrono::milliseconds(200));
  EXPECT_EQ(told, 0) << "nobody listens any more";
  EXPECT_EQ(gamma.Displays().size(), 1u);
}

TEST(X11DisplayGammaWithoutServer, ReadsAndSetsFailQuietly) {
  // No server listens on display 4711, so the connection fails.
  ScopedEnv no_server("DISPLAY", std::string(":4711"));
  ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv x11_session("XDG_SESSION_TYPE", std::nullopt);
  sim::SimDebugOutput debug;
  X11DisplayGamma gamma(debug);
  EXPECT_FALSE(gamma.Connected());
  GammaRamp ramp;
  EXPECT_THAT(gamma.Displays(), IsEmpty());
  EXPECT_FALSE(gamma.ReadRamp(1, ramp));
  // After the connection failure, reads and sets return false without adding messages: the one
  // line checked below is the only one.
  EXPECT_FALSE(gamma.SetRamp(1, IdentityRamp()));
  EXPECT_THAT(debug.lines,
              ElementsAre("Could not connect to the X display ':4711': the filter cannot change "
                          "the colours of the screen."));
}

}  // namespace
}  // namespace tavimora::linux_platform
