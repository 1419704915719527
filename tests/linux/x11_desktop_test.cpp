// Foreground questions against a real X server; they run when the tests are started on one
// (tests/with-xvfb build/tests/tavimora_linux_tests) and skip elsewhere. The window
// manager's runs come after bare ones, so the bare ones also meet the stale properties an
// ended window manager leaves on the root.

#include "platform/linux/x11_desktop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/linux/x11_error_trap.h"
#include "poll_loop.h"
#include "test_environment.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef Bool

namespace tavimora::linux_platform {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > bound) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A window of another client, on a connection of the test's own.
class Probe {
 public:
  Probe(int x, int y, int width, int height) : display_(XOpenDisplay(nullptr)) {
    root_ = DefaultRootWindow(display_);
    window_ = XCreateSimpleWindow(display_, root_, x, y, width, height, 0, 0, 0);
    // Placed where the test says, not where a window manager would put it.
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(display_, window_, &size);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~Probe() { XCloseDisplay(display_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  Display* display() { return display_; }
  ::Window window() const { return window_; }
  int ScreenWidth() { return DisplayWidth(display_, DefaultScreen(display_)); }
  int ScreenHeight() { return DisplayHeight(display_, DefaultScreen(display_)); }
  bool Viewable() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) &&
           attributes.map_state == IsViewable;
  }
  // A window manager is asked the way a pager asks; without one the focus is set.
  void Activate(bool window_manager) {
    if (window_manager) {
      SendToRoot("_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    } else {
      XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
  }
  void CoverTheScreen(bool window_manager) {
    if (window_manager) {
      const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
      SendToRoot("_NET_WM_STATE", {1, static_cast<long>(fullscreen), 0});
    } else {
      XMoveResizeWindow(display_, window_, 0, 0, ScreenWidth(), ScreenHeight());
    }
    XSync(display_, False);
  }
  void Destroy() { Destroy(window_); }
  void Destroy(::Window window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
  }
  // A frame of a window manager, taking in another client's window.
  ::Window Frame(::Window client, int x, int y, int width, int height) {
    const ::Window frame = XCreateSimpleWindow(display_, root_, x, y, width, height, 0, 0, 0);
    XMapWindow(display_, frame);
    XReparentWindow(display_, client, frame, 4, 20);
    XSync(display_, False);
    return frame;
  }
  // Whether a window manager that follows the desktop conventions has taken the screen: the
  // check window it names on the root names itself too (a stale one is gone).
  bool WindowManagerRuns() {
    X11ErrorTrap trap(display_);
    const ::Window check = WindowProperty(root_, "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && WindowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check &&
           !trap.Failed();
  }
  // Makes the window one of the desktop's own, as a file manager's desktop is.
  void BecomeTheDesktop() {
    Atom desktop = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<unsigned char*>(&desktop), 1);
    XSync(display_, False);
  }
  void SetRootWindowProperty(const char* name, ::Window on, ::Window value) {
    const Atom atom = XInternAtom(display_, name, False);
    XChangeProperty(display_, on, atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(display_, False);
  }

 private:
  ::Window WindowProperty(::Window on, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ::Window value = 0;
    if (XGetWindowProperty(display_, on, XInternAtom(display_, name, False), 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &data) == Success &&
        data && format == 32 && count == 1) {
      value = *reinterpret_cast<const ::Window*>(data);
    }
    if (data) XFree(data);
    return value;
  }
  void SendToRoot(const char* message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, message, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }

  Display* display_;
  ::Window root_ = 0;
  ::Window window_ = 0;
};

class X11DesktopTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      TAVIMORA_MISSING_ENVIRONMENT("no DISPLAY: run under tests/with-xvfb");
    desktop_ = X11Desktop::Connect();
    ASSERT_NE(desktop_, nullptr);
    ours_.emplace(200, 100, 120, 90);
    if (GetParam()) {  // with a window manager
      if (std::system("command -v openbox >/dev/null") != 0)
        TAVIMORA_MISSING_ENVIRONMENT("no openbox");
      wm_ = ::fork();
      if (wm_ == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", nullptr);
        ::_exit(127);
      }
      ASSERT_GT(wm_, 0);
      ASSERT_TRUE(WaitFor([&] { return ours_->WindowManagerRuns(); }));
    }
    ASSERT_TRUE(WaitFor([&] { return ours_->Viewable(); }));
  }
  void TearDown() override {
    ours_.reset();
    if (wm_ > 0) {
      ::kill(wm_, SIGTERM);
      ::waitpid(wm_, nullptr, 0);
    }
  }
  void BringOursToTheFront() {
    desktop_->RequestActivation(ours_->window());
    ASSERT_TRUE(WaitFor([&] { return desktop_->IsActive(ours_->window()); }));
  }

  std::unique_ptr<X11Desktop> desktop_;
  std::optional<Probe> ours_;
  pid_t wm_ = 0;
};

TEST_P(X11DesktopTest, OurWindowComesToTheForegroundAndIsReportedThere) {
  BringOursToTheFront();
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_FALSE(front->is_desktop);
  // The frame's rectangle holds our 120 x 90 client at (200, 100).
  EXPECT_LE(front->rect.left, 200);
  EXPECT_LE(front->rect.top, 100);
  EXPECT_GE(front->rect.right, 320);
  EXPECT_GE(front->rect.bottom, 190);
}

TEST_P(X11DesktopTest, AnotherWindowInFrontIsNotOurs) {
  BringOursToTheFront();
  Probe other(600, 400, 50, 50);
  ASSERT_TRUE(WaitFor([&] { return other.Viewable(); }));
  desktop_->RequestActivation(other.window());
  ASSERT_TRUE(WaitFor([&] { return desktop_->IsActive(other.window()); }));
  EXPECT_FALSE(desktop_->IsActive(ours_->window()));
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_GE(front->rect.right, 650);
}

TEST_P(X11DesktopTest, AnswersFollowAnotherClientsWindowAsItComesResizesAndGoes) {
  // Asked first with our window in front, so later answers must come from changes.
  BringOursToTheFront();
  const auto ours = desktop_->Foreground();
  ASSERT_TRUE(ours.has_value());

  Probe probe(40, 50, 300, 200);
  ASSERT_TRUE(WaitFor([&] { return probe.Viewable(); }));
  probe.Activate(GetParam());
  ASSERT_TRUE(WaitFor([&] { return desktop_->IsActive(probe.window()); }));
  EXPECT_FALSE(desktop_->IsActive(ours_->window()));
  auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_FALSE(front->is_desktop);
  EXPECT_LT(front->rect.right, probe.ScreenWidth());

  const Rect screen{0, 0, probe.ScreenWidth(), probe.ScreenHeight()};
  probe.CoverTheScreen(GetParam());
  EXPECT_TRUE(WaitFor([&] {
    front = desktop_->Foreground();
    return front && front->rect == screen;
  })) << "last seen "
      << (front ? front->rect.right : -1) << " x " << (front ? front->rect.bottom : -1);

  const ::Window gone = probe.window();
  probe.Destroy();
  EXPECT_TRUE(WaitFor([&] {
    front = desktop_->Foreground();
    if (GetParam()) return !desktop_->IsActive(gone);
    return front && front->is_desktop && front->rect == screen;  // the focus went to the root
  }));
}

// Plays the window manager itself, so it runs only on the bare server.
class X11DesktopWithoutWindowManagerTest : public X11DesktopTest {};

TEST_P(X11DesktopWithoutWindowManagerTest, AWindowManagerIsFollowedWhileItRunsAndNotAfter) {
  BringOursToTheFront();

  Probe first(40, 50, 100, 100);
  Probe second(400, 50, 100, 100);
  Probe manager(0, 0, 1, 1);
  manager.SetRootWindowProperty("_NET_ACTIVE_WINDOW", DefaultRootWindow(manager.display()),
                                first.window());
  manager.SetRootWindowProperty("_NET_SUPPORTING_WM_CHECK", manager.window(), manager.window());
  manager.SetRootWindowProperty("_NET_SUPPORTING_WM_CHECK", DefaultRootWindow(manager.display()),
                                manager.window());
  auto InFront = [&](const Probe& probe) { return desktop_->IsActive(probe.window()); };
  EXPECT_TRUE(WaitFor([&] { return InFront(first); }));
  EXPECT_EQ(desktop_->Foreground()->rect, (Rect{40, 50, 140, 150}));

  // Taken into a frame: the frame's rectangle.
  const ::Window frame = manager.Frame(first.window(), 500, 300, 200, 300);
  EXPECT_TRUE(WaitFor([&] {
    const auto front = desktop_->Foreground();
    return front && front->rect == Rect{500, 300, 700, 600};
  }));
  EXPECT_TRUE(InFront(first));
  // Ended with its frame while still named active: no answer.
  manager.Destroy(frame);
  EXPECT_TRUE(WaitFor([&] { return !desktop_->Foreground().has_value(); }));

  manager.SetRootWindowProperty("_NET_ACTIVE_WINDOW", DefaultRootWindow(manager.display()),
                                second.window());
  EXPECT_TRUE(WaitFor([&] { return InFront(second); }));
  EXPECT_FALSE(desktop_->Foreground()->is_desktop);
  // The window in front turning into the desktop's own is followed too.
  second.BecomeTheDesktop();
  EXPECT_TRUE(WaitFor([&] {
    const auto front = desktop_->Foreground();
    return front && front->is_desktop;
  }));

  // Gone, it leaves its properties on the root; the focus counts again.
  manager.Destroy();
  EXPECT_TRUE(WaitFor([&] { return InFront(*ours_); }));
}

// Read as the server sends, the connection tells of a new window in front and of the
// pointer's moves while nobody asks; and of moves only while somebody listens.
TEST_P(X11DesktopTest, ChangesAreToldAsTheyComeWithoutAsking) {
  testing_support::PollLoop loop;
  const auto told = X11Desktop::Connect(loop.Watcher());
  ASSERT_NE(told, nullptr);
  BringOursToTheFront();
  int front_changes = 0, moves = 0;
  const auto front_notices = told->NotifyFrontChanges([&] { ++front_changes; });
  ASSERT_NE(front_notices, nullptr);
  auto move_notices = told->NotifyPointerMoves([&] { ++moves; });
  ASSERT_NE(move_notices, nullptr) << "no input extension 2.2";
  ASSERT_TRUE(told->IsActive(ours_->window()));
  loop.RunOnce();
  front_changes = moves = 0;

  Probe probe(40, 50, 100, 100);
  ASSERT_TRUE(WaitFor([&] { return probe.Viewable(); }));
  probe.Activate(GetParam());
  EXPECT_TRUE(loop.RunUntil([&] { return front_changes > 0; }));
  // A window manager may take more than one step to get there.
  EXPECT_TRUE(loop.RunUntil([&] { return told->IsActive(probe.window()); }));

  // A move of the pointing device, as a mouse makes it.
  XTestFakeMotionEvent(probe.display(), -1, 300, 300, CurrentTime);
  XSync(probe.display(), False);
  EXPECT_TRUE(loop.RunUntil([&] { return moves > 0; }));

  move_notices.reset();
  moves = 0;
  XTestFakeMotionEvent(probe.display(), -1, 320, 320, CurrentTime);
  XSync(probe.display(), False);
  loop.RunOnce(std::chrono::milliseconds(200));
  EXPECT_EQ(moves, 0);
}

// With a window manager, a window that comes over ours is told even when the window in front
// stays, a full-screen state of the window in front is told, and whether ours is on top
// follows the manager's stacking; without one nobody names the stacking and ours never counts
// as on top, so that it is always raised.
TEST_P(X11DesktopTest, RestacksAndStatesAreToldAndTheTopFollowsTheStacking) {
  testing_support::PollLoop loop;
  const auto told = X11Desktop::Connect(loop.Watcher());
  ASSERT_NE(told, nullptr);
  Probe other(40, 50, 300, 300);
  ASSERT_TRUE(WaitFor([&] { return other.Viewable(); }));
  other.Activate(GetParam());
  ASSERT_TRUE(WaitFor([&] { return told->IsActive(other.window()); }));
  if (!GetParam()) {
    EXPECT_FALSE(told->IsOnTop(ours_->window()));
    return;
  }
  int front_changes = 0;
  const auto notices = told->NotifyFrontChanges([&] { ++front_changes; });
  ASSERT_NE(notices, nullptr);
  loop.RunOnce();
  EXPECT_TRUE(loop.RunUntil([&] { return told->IsOnTop(other.window()); }));
  EXPECT_FALSE(told->IsOnTop(ours_->window()));

  front_changes = 0;
  XRaiseWindow(ours_->display(), ours_->window());  // the manager restacks on the request
  XSync(ours_->display(), False);
  EXPECT_TRUE(loop.RunUntil([&] { return front_changes > 0; }));
  EXPECT_TRUE(loop.RunUntil([&] { return told->IsOnTop(ours_->window()); }));
  EXPECT_TRUE(told->IsActive(other.window())) << "the window in front stays";

  front_changes = 0;
  other.CoverTheScreen(true);
  EXPECT_TRUE(loop.RunUntil([&] { return front_changes > 0; }));
  EXPECT_TRUE(loop.RunUntil([&] {
    const auto front = told->Foreground();
    return front && front->rect == Rect{0, 0, other.ScreenWidth(), other.ScreenHeight()};
  }));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, X11DesktopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "openbox" : "bare";
                         });
INSTANTIATE_TEST_SUITE_P(BareServer, X11DesktopWithoutWindowManagerTest, ::testing::Values(false));

}  // namespace
}  // namespace tavimora::linux_platform
