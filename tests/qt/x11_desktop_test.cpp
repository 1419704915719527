// Foreground questions against a real X server; they run when the tests are started on one
// (QT_QPA_PLATFORM=xcb tests/with-xvfb build/tests/tavimora_qt_tests) and skip elsewhere.
// The window manager's runs come after bare ones, so the bare ones also meet the stale
// properties an ended window manager leaves on the root.

#include "platform/linux/x11_desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include "gui_test_app.h"
#include "platform/qt/qt_window.h"
#include "scene/compose.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool

namespace tavimora::qt {
namespace {

using linux_platform::X11Desktop;

// Polls the condition for at most 5000 ms. Each round handles up to 20 ms of Qt events and then
// sleeps 10 ms, so X and Qt have time to deliver changes. Returns false only when the deadline
// passes with the condition still false.
bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer bound(5000);
  while (!done()) {
    if (bound.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

// A window of another client, on a connection of the test's own.
class Probe {
 public:
  // Opens a separate display connection, so the X server sees the probe as a client other than the
  // Qt one. Its class hint's class name is what Foreground later reports as class_name, for
  // example "TavimoraProbe". XSync makes the map request reach the server before the constructor
  // returns.
  Probe(const char* class_name, int x, int y, int width, int height)
      : display_(XOpenDisplay(nullptr)) {
    root_ = DefaultRootWindow(display_);
    window_ = XCreateSimpleWindow(display_, root_, x, y, width, height, 0, 0, 0);
    std::string name = "probe", res_class = class_name;
    XClassHint hint{name.data(), res_class.data()};
    XSetClassHint(display_, window_, &hint);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  // Closing the connection also lets the server destroy the windows this client still owns, so a
  // test needs no explicit cleanup.
  ~Probe() { XCloseDisplay(display_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  Display* display() { return display_; }
  ::Window window() const { return window_; }
  int ScreenWidth() { return DisplayWidth(display_, DefaultScreen(display_)); }
  int ScreenHeight() { return DisplayHeight(display_, DefaultScreen(display_)); }
  // IsViewable needs the window and all its ancestors to be mapped, so the check passes only once
  // the probe can really be shown.
  bool Viewable() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) &&
           attributes.map_state == IsViewable;
  }
  // A window manager is asked the way a pager asks; without one the focus is set.
  void Activate(bool window_manager) {
    if (window_manager) {
      // In the EWMH active-window request, 2 marks the source as a pager and the second item is
      // the timestamp.
      SendToRoot("_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    } else {
      // With no window manager nothing would answer the request, so the probe takes the input
      // focus directly.
      XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
  }
  void CoverTheScreen(bool window_manager) {
    if (window_manager) {
      const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
      // In the _NET_WM_STATE request, action 1 adds the fullscreen state.
      SendToRoot("_NET_WM_STATE", {1, static_cast<long>(fullscreen), 0});
    } else {
      // Without a window manager, covering the screen means moving and resizing the window to the
      // full display size.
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
    // The client sits 4 px in and 20 px down inside the frame. Foreground must then report the
    // frame's rectangle, not the client's.
    XReparentWindow(display_, client, frame, 4, 20);
    XSync(display_, False);
    return frame;
  }
  void SetRootWindowProperty(const char* name, ::Window on, ::Window value) {
    const Atom atom = XInternAtom(display_, name, False);
    // A single 32-bit item of type WINDOW, which replaces any earlier value of the property.
    XChangeProperty(display_, on, atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(display_, False);
  }

 private:
  void SendToRoot(const char* message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, message, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    // Sent to the root with the redirect and notify masks, which is where a window manager listens
    // for client requests.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }

  Display* display_;
  ::Window root_ = 0;
  ::Window window_ = 0;
};

class X11DesktopTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    qt_testing::EnsureGuiApp();
    // Every question here goes to an X server, so any other Qt platform skips the whole suite.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    desktop_ = X11Desktop::Connect();
    ASSERT_NE(desktop_, nullptr);
    if (GetParam()) {  // with a window manager
      const QString openbox = QStandardPaths::findExecutable("openbox");
      if (openbox.isEmpty()) GTEST_SKIP() << "openbox is not installed";
      // Openbox started here makes the true parameter mean a real window manager is running.
      wm_.start(openbox, {"--sm-disable"});
      ASSERT_TRUE(wm_.waitForStarted());
      // Gives the window manager time to take over the screen before the test window is created.
      QThread::msleep(500);
    }
    scene::AddImage(scene_.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
    window_ = std::make_unique<QtWindow>(scene_, WindowOptions{"x11", 120, 90, true, false},
                                         desktop_.get());
    window_->Move(200, 100);
    window_->Show();
    // The tests may run only once Qt reports the window exposed.
    ASSERT_TRUE(WaitFor([&] { return Mapped(*window_); }));
  }
  static bool Mapped(QtWindow& window) {
    return window.Widget().windowHandle() && window.Widget().windowHandle()->isExposed();
  }
  void TearDown() override {
    // The window is destroyed before the window manager is stopped, so it is never left without
    // its manager.
    window_.reset();
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      wm_.waitForFinished(3000);
    }
  }

  std::unique_ptr<X11Desktop> desktop_;
  QProcess wm_;
  scene::Scene scene_{120, 90};
  std::unique_ptr<QtWindow> window_;
};

TEST_P(X11DesktopTest, OurWindowComesToTheForegroundAndIsReportedThere) {
  window_->BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return window_->IsForeground(); }));
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_FALSE(front->is_desktop);
  EXPECT_FALSE(front->class_name.empty());
  // The frame's rectangle holds our 120 x 90 client at (200, 100).
  EXPECT_LE(front->rect.left, 200);
  EXPECT_LE(front->rect.top, 100);
  EXPECT_GE(front->rect.right, 320);
  EXPECT_GE(front->rect.bottom, 190);
  // Neither the bare server nor openbox runs a compositor here.
  EXPECT_FALSE(desktop_->HasCompositor());
}

TEST_P(X11DesktopTest, AnotherWindowInFrontIsNotOurs) {
  scene::Scene other_scene(50, 50);
  QtWindow other(other_scene, {"other", 50, 50, false, false}, desktop_.get());
  other.Move(600, 400);
  other.Show();
  ASSERT_TRUE(WaitFor([&] { return Mapped(other); }));
  other.BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return other.IsForeground(); }));
  EXPECT_FALSE(window_->IsForeground());
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  // The other window sits at x = 600 and is 50 wide, so the window in front must reach at least
  // 650.
  EXPECT_GE(front->rect.right, 650);
}

TEST_P(X11DesktopTest, AnswersFollowAnotherClientsWindowAsItComesResizesAndGoes) {
  // Asked first with our window in front, so later answers must come from changes.
  window_->BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return window_->IsForeground(); }));
  const auto ours = desktop_->Foreground();
  ASSERT_TRUE(ours.has_value());

  Probe probe("TavimoraProbe", 40, 50, 300, 200);
  ASSERT_TRUE(WaitFor([&] { return probe.Viewable(); }));
  probe.Activate(GetParam());
  ASSERT_TRUE(WaitFor([&] {
    const auto front = desktop_->Foreground();
    return front && front->class_name == "TavimoraProbe";
  }));
  EXPECT_FALSE(window_->IsForeground());
  auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_FALSE(front->is_desktop);
  // The probe is 300 wide at x = 40, so its right edge of 340 lies inside the screen before it is
  // made fullscreen.
  EXPECT_LT(front->rect.right, probe.ScreenWidth());

  const Rect screen{0, 0, probe.ScreenWidth(), probe.ScreenHeight()};
  probe.CoverTheScreen(GetParam());
  EXPECT_TRUE(WaitFor([&] {
    front = desktop_->Foreground();
    // The answer must match the whole screen, once through the fullscreen state and once through
    // the direct resize.
    return front && front->rect == screen;
  })) << "last seen "
      << (front ? front->rect.right : -1) << " x " << (front ? front->rect.bottom : -1);

  probe.Destroy();
  EXPECT_TRUE(WaitFor([&] {
    front = desktop_->Foreground();
    if (GetParam()) return !front || front->class_name != "TavimoraProbe";
    // Without a manager, destroying the focused probe sends the focus back to the root. The root
    // is reported as the desktop and covers the full screen.
    return front && front->is_desktop && front->rect == screen;  // the focus went to the root
  }));
}

TEST_P(X11DesktopTest, AWindowManagerIsFollowedWhileItRunsAndNotAfter) {
  // This test plays the window manager itself, so a real one would compete with it.
  if (GetParam()) GTEST_SKIP() << "plays the window manager itself";
  window_->BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return window_->IsForeground(); }));
  const auto ours = desktop_->Foreground();
  ASSERT_TRUE(ours.has_value());

  Probe first("TavimoraFirst", 40, 50, 100, 100);
  Probe second("TavimoraSecond", 400, 50, 100, 100);
  Probe manager("TavimoraManager", 0, 0, 1, 1);
  // The fake manager first names the first probe as active on the root.
  manager.SetRootWindowProperty("_NET_ACTIVE_WINDOW", DefaultRootWindow(manager.display()),
                                first.window());
  // The check property is set on the manager's own window and on the root, both pointing at the
  // manager's window. That is the EWMH sign that a live window manager exists, so Foreground
  // starts following _NET_ACTIVE_WINDOW.
  manager.SetRootWindowProperty("_NET_SUPPORTING_WM_CHECK", manager.window(), manager.window());
  manager.SetRootWindowProperty("_NET_SUPPORTING_WM_CHECK", DefaultRootWindow(manager.display()),
                                manager.window());
  auto ClassInFront = [&] {
    const auto front = desktop_->Foreground();
    return front ? front->class_name : std::string("(none)");
  };
  EXPECT_TRUE(WaitFor([&] { return ClassInFront() == "TavimoraFirst"; })) << ClassInFront();
  // Rect holds left, top, right, bottom: the 100 x 100 probe at (40, 50) ends at (140, 150).
  EXPECT_EQ(desktop_->Foreground()->rect, (Rect{40, 50, 140, 150}));

  // Taken into a frame: the frame's rectangle, the client's class.
  const ::Window frame = manager.Frame(first.window(), 500, 300, 200, 300);
  EXPECT_TRUE(WaitFor([&] {
    const auto front = desktop_->Foreground();
    // A 200 x 300 frame at (500, 300) ends at (700, 600).
    return front && front->rect == Rect{500, 300, 700, 600};
  }));
  EXPECT_EQ(ClassInFront(), "TavimoraFirst");
  // Ended with its frame while still named active: no answer.
  manager.Destroy(frame);
  // Destroying the frame also destroys the first probe inside it. The root still names that window
  // as active, and no answer is expected for it.
  EXPECT_TRUE(WaitFor([&] { return !desktop_->Foreground().has_value(); })) << ClassInFront();

  manager.SetRootWindowProperty("_NET_ACTIVE_WINDOW", DefaultRootWindow(manager.display()),
                                second.window());
  EXPECT_TRUE(WaitFor([&] { return ClassInFront() == "TavimoraSecond"; })) << ClassInFront();

  // Gone, it leaves its properties on the root; the focus counts again.
  manager.Destroy();
  // With the manager's window gone, its check points at nothing even though its properties stay on
  // the root. Foreground falls back to the input focus, which is still on the test window.
  EXPECT_TRUE(WaitFor([&] { return ClassInFront() == ours->class_name; })) << ClassInFront();
  EXPECT_TRUE(window_->IsForeground());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, X11DesktopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           // The parameter names the runs; because false comes first, the bare
                           // runs follow the openbox ones and meet the properties it left on the
                           // root.
                           return param_info.param ? "openbox" : "bare";
                         });

}  // namespace
}  // namespace tavimora::qt
