#include "platform/linux/x11_error_trap.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "test_environment.h"

namespace tavimora::linux_platform {
namespace {

// A window id that no client has: every request on it fails with BadWindow.
constexpr ::Window kNoWindow = 0x7fffff;

// Requests that fail: one whose reply brings the error, one without a reply.
bool AskAboutAMissingWindow(Display* display) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, kNoWindow, &attributes) != 0;
}
void MapAMissingWindow(Display* display) {
  XMapWindow(display, kNoWindow);
}

int earlier_handler_calls = 0;
int EarlierHandler(Display*, XErrorEvent*) {
  ++earlier_handler_calls;
  return 0;
}

// Runs against the private virtual X server the test program is started on. Without a trap,
// any of these errors would end the test program.
class X11ErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      TAVIMORA_MISSING_ENVIRONMENT("no DISPLAY: run under tests/with-xvfb");
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (display_) CloseX11Display(display_);
  }

  Display* display_ = nullptr;
};

TEST_F(X11ErrorTrapTest, ErrorsFailTheTrapWithReplyOrAfterASync) {
  {
    X11ErrorTrap trap(display_);
    EXPECT_FALSE(AskAboutAMissingWindow(display_));
    EXPECT_TRUE(trap.Failed()) << "a request with a reply reports its error before it returns";
  }
  {
    X11ErrorTrap trap(display_);
    MapAMissingWindow(display_);
    EXPECT_TRUE(trap.SyncAndFailed());
  }
  {
    X11ErrorTrap trap(display_);
    XSync(display_, False);
    EXPECT_FALSE(trap.SyncAndFailed());
  }
}

TEST_F(X11ErrorTrapTest, ANestedTrapKeepsItsErrorsAndLeavesTheOuterOnesErrorsAlone) {
  X11ErrorTrap outer(display_);
  {
    X11ErrorTrap inner(display_);
    EXPECT_FALSE(AskAboutAMissingWindow(display_));
    EXPECT_TRUE(inner.Failed());
  }
  EXPECT_FALSE(outer.Failed());
  {
    X11ErrorTrap inner(display_);
    MapAMissingWindow(display_);  // left on its way when the inner trap ends
  }
  EXPECT_FALSE(outer.SyncAndFailed()) << "the nested trap's late error reached the outer one";

  MapAMissingWindow(display_);  // the outer trap's own, read while a nested one lives
  X11ErrorTrap inner(display_);
  XSync(display_, False);
  EXPECT_FALSE(inner.Failed());
  EXPECT_TRUE(outer.Failed());
}

TEST_F(X11ErrorTrapTest, ATrapFromAnEarlierRequestClaimsItsLateErrorWithoutWaiting) {
  const unsigned long first = NextRequest(display_);
  {
    X11ErrorTrap trap(display_, X11ErrorTrap::FromRequest{first});
    MapAMissingWindow(display_);  // not even sent yet: its error cannot come back in time
  }
  EXPECT_LT(LastKnownRequestProcessed(display_), first) << "the trap waited at its end";

  X11ErrorTrap later(display_, X11ErrorTrap::FromRequest{first});
  X11ErrorTrap own(display_);
  XSync(display_, False);
  EXPECT_TRUE(later.Failed());
  EXPECT_FALSE(own.Failed()) << "an error of a request sent before the trap failed it";
}

TEST_F(X11ErrorTrapTest, AnIgnoredRequestFailsNothing) {
  X11ErrorTrap trap(display_, X_MapWindow);
  MapAMissingWindow(display_);
  EXPECT_FALSE(trap.SyncAndFailed());
  EXPECT_FALSE(AskAboutAMissingWindow(display_));
  EXPECT_TRUE(trap.Failed());
}

TEST_F(X11ErrorTrapTest, TheEarlierHandlerComesBackAfterTheOutermostTrap) {
  const XErrorHandler before = XSetErrorHandler(EarlierHandler);
  {
    X11ErrorTrap outer(display_);
    { X11ErrorTrap inner(display_); }
    MapAMissingWindow(display_);
    EXPECT_TRUE(outer.SyncAndFailed());
  }
  earlier_handler_calls = 0;
  MapAMissingWindow(display_);
  XSync(display_, False);
  EXPECT_EQ(earlier_handler_calls, 1);
  XSetErrorHandler(before);
}

// Xlib's own handler would print the late error and end the process with status 1.
TEST_F(X11ErrorTrapTest, ClosingReadsLateErrorsWithoutEndingTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        XSetErrorHandler(nullptr);
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) std::exit(2);
        MapAMissingWindow(display);
        CloseX11Display(display);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavimora::linux_platform
