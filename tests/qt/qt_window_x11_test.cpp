// Our windows on a real X server, where the foreground questions go to the X11 desktop; it
// runs when the tests are started on one (QT_QPA_PLATFORM=xcb tests/with-xvfb ...) and skips
// elsewhere.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <string>

#include "gui_test_app.h"
#include "platform/linux/x11_desktop.h"
#include "platform/qt/compositing_manager.h"
#include "platform/qt/qt_window.h"
#include "scene/compose.h"
#include "test_environment.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Bool

namespace tavimora::qt {
namespace {

bool Mapped(QtWindow& window) {
  return window.Widget().windowHandle() && window.Widget().windowHandle()->isExposed();
}

TEST(QtWindowOnX11Test, EachWindowComesToTheForegroundAndIsReportedThere) {
  qt_testing::EnsureGuiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    TAVIMORA_MISSING_ENVIRONMENT("needs X");
  const auto desktop = linux_platform::X11Desktop::Connect();
  ASSERT_NE(desktop, nullptr);
  scene::Scene scene(120, 90);
  scene::AddImage(scene.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
  QtWindow first(scene, WindowOptions{"first", 120, 90, true, false}, desktop.get());
  QtWindow second(scene, WindowOptions{"second", 120, 90, false, false}, desktop.get());
  first.Move(200, 100);
  second.Move(600, 400);
  for (QtWindow* window : {&first, &second}) {
    window->Show();
    ASSERT_TRUE(qt_testing::WaitFor([&] { return Mapped(*window); }));
  }

  for (auto [front, behind] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    front->BringToForeground();
    ASSERT_TRUE(qt_testing::WaitFor([&] { return front->IsForeground(); }));
    EXPECT_FALSE(behind->IsForeground());
    const auto foreground = desktop->Foreground();
    ASSERT_TRUE(foreground.has_value());
    EXPECT_EQ(foreground->rect.left, front->Left());
  }
}

// Plays a window manager that follows the desktop conventions and answers nothing by itself:
// the test names the active window.
class SilentWindowManager {
 public:
  SilentWindowManager() : display_(XOpenDisplay(nullptr)), root_(DefaultRootWindow(display_)) {
    check_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    other_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    SetWindow(check_, "_NET_SUPPORTING_WM_CHECK", check_);
    SetWindow(root_, "_NET_SUPPORTING_WM_CHECK", check_);
    NameActive(other_);
  }
  // Gone, it leaves its properties on the root, as an ended window manager does.
  ~SilentWindowManager() { XCloseDisplay(display_); }
  SilentWindowManager(const SilentWindowManager&) = delete;
  SilentWindowManager& operator=(const SilentWindowManager&) = delete;

  ::Window Other() const { return other_; }
  void NameActive(::Window window) { SetWindow(root_, "_NET_ACTIVE_WINDOW", window); }

 private:
  void SetWindow(::Window on, const char* name, ::Window value) {
    XChangeProperty(display_, on, XInternAtom(display_, name, False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    XSync(display_, False);
  }

  Display* display_;
  ::Window root_, check_ = 0, other_ = 0;
};

TEST(QtWindowOnX11Test, AskedToComeForwardItStaysInFrontUntilAnotherWindowIsMadeActive) {
  qt_testing::EnsureGuiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    TAVIMORA_MISSING_ENVIRONMENT("needs X");
  const auto desktop = linux_platform::X11Desktop::Connect();
  ASSERT_NE(desktop, nullptr);
  SilentWindowManager manager;
  scene::Scene scene(120, 90);
  scene::AddImage(scene.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
  QtWindow window(scene, WindowOptions{"panel", 120, 90, true, false}, desktop.get());
  window.Show();
  ASSERT_TRUE(qt_testing::WaitFor([&] { return Mapped(window); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return desktop->ActiveWindow() == manager.Other(); }));
  EXPECT_FALSE(window.IsForeground());

  window.BringToForeground();
  EXPECT_TRUE(window.IsForeground()) << "before the window manager's answer";
  // Some window managers take the focus from one window before they give it to the next.
  manager.NameActive(None);
  ASSERT_TRUE(qt_testing::WaitFor([&] { return desktop->ActiveWindow() == None; }));
  EXPECT_TRUE(window.IsForeground()) << "in the middle of the handover";
  manager.NameActive(window.Widget().winId());
  ASSERT_TRUE(qt_testing::WaitFor([&] { return desktop->ActiveWindow() != None; }));
  EXPECT_TRUE(window.IsForeground()) << "made active";

  // Another window made active: behind again.
  manager.NameActive(manager.Other());
  ASSERT_TRUE(qt_testing::WaitFor([&] { return desktop->ActiveWindow() == manager.Other(); }));
  EXPECT_FALSE(window.IsForeground());
}

// A compositing manager is known by the selection it owns, asked on Qt's own connection.
TEST(QtWindowOnX11Test, ACompositingManagerIsTheOwnerOfTheScreensSelection) {
  qt_testing::EnsureGuiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X";
  EXPECT_FALSE(CompositingManagerRuns()) << "none runs on the test's server";
  Display* manager = XOpenDisplay(nullptr);
  ASSERT_NE(manager, nullptr);
  const ::Window owner =
      XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(manager));
  XSetSelectionOwner(manager, XInternAtom(manager, selection.c_str(), False), owner, CurrentTime);
  XSync(manager, False);
  EXPECT_TRUE(CompositingManagerRuns());
  XCloseDisplay(manager);  // its selection goes with it, once the server sees it gone
  EXPECT_TRUE(qt_testing::WaitFor([] { return !CompositingManagerRuns(); }));
}

}  // namespace
}  // namespace tavimora::qt
